import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// One grey shape of a skeleton: the loader's base colour, with the shimmer band drawn across it
// while the loader sweeps. Outside a loader it takes hoverOverlay.
Rectangle {
    id: box

    // The enclosing SkeletonLoader item, or null.
    property SkeletonLoader loader: null
    required property WindowTheme theme
    property bool circle: false
    property real cornerRadius: 4

    // A loader being torn down (its delegate leaving a Repeater) has no model any more.
    readonly property bool sweeping: loader !== null && loader.model !== null && loader.sweeping
    // The model is tested here again: when it goes, this binding may run before `sweeping`'s.
    readonly property var stops: sweeping && loader.model
                                 ? loader.model.boxGradient(loader.baseColor, loader.highlightColor,
                                                            loader.shimmerValue,
                                                            box.mapToItem(loader, 0, 0).x, box.width,
                                                            loader.width)
                                 : []

    radius: circle ? Math.min(width, height) / 2 : cornerRadius
    color: loader !== null ? loader.baseColor : theme.hoverOverlay
    gradient: sweeping ? band : null

    Gradient {
        id: band
        orientation: Gradient.Horizontal
        GradientStop { position: box.stops.length ? box.stops[0].position : 0; color: box.stops.length ? box.stops[0].color : box.color }
        GradientStop { position: box.stops.length ? box.stops[1].position : 0; color: box.stops.length ? box.stops[1].color : box.color }
        GradientStop { position: box.stops.length ? box.stops[2].position : 0; color: box.stops.length ? box.stops[2].color : box.color }
        GradientStop { position: box.stops.length ? box.stops[3].position : 1; color: box.stops.length ? box.stops[3].color : box.color }
        GradientStop { position: box.stops.length ? box.stops[4].position : 1; color: box.stops.length ? box.stops[4].color : box.color }
    }
}
