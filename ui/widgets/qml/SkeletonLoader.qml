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
    readonly property color highlightColor: model.highlightColor(theme.hoverOverlay, theme.pressedOverlay)
    readonly property bool sweeping: model.shimmerRunning
    property real shimmerValue

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Accessible.role: Accessible.StaticText
    Accessible.name: model.announcement
    Accessible.ignored: !model.shown

    NumberAnimation on shimmerValue {
        from: 0
        to: 1
        duration: root.model.shimmerPeriodMs
        loops: Animation.Infinite
        running: root.sweeping
    }

    Item {
        id: holder
        objectName: "skeletonContent"
        anchors.fill: parent
        opacity: root.model.opacity
        Accessible.ignored: true
    }
}
