pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// Holds a skeleton layout: transparent until the model shows it, then announced as a live region
// while its SkeletonBox children sweep the shimmer band.
Item {
    id: root

    // A SkeletonLoader view model and the window's Theme.
    required property SkeletonLoaderModel model
    required property WindowTheme theme
    default property alias content: holder.data

    readonly property color baseColor: theme.hoverOverlay
    readonly property color highlightColor: root.model !== null ? root.model.highlightColor(theme.hoverOverlay, theme.pressedOverlay)
                                                                : theme.hoverOverlay
    // The model can go first (the page dropped it when loading ended) while the view still stands.
    readonly property bool sweeping: root.model !== null && root.model.shimmerRunning
    property real shimmerValue

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Accessible.role: Accessible.StaticText
    Accessible.name: root.model !== null ? root.model.announcement : ""
    Accessible.ignored: root.model === null || !root.model.shown

    NumberAnimation on shimmerValue {
        id: sweep

        from: 0
        to: 1
        duration: root.model !== null ? root.model.shimmerPeriodMs : 0
        loops: Animation.Infinite
        running: root.sweeping
    }

    Item {
        id: holder
        objectName: "skeletonContent"
        anchors.fill: parent
        opacity: root.model !== null ? root.model.opacity : 0
        Accessible.ignored: true
    }
}
