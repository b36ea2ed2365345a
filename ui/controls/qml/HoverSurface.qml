import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A box tinted while the pointer is over it (never while disabled). `hoveredOverride`, when set to
// a bool, replaces the tracked pointer and turns the tracking off.
Rectangle {
    id: root

    required property WindowTheme theme
    property color hoverColor: Qt.alpha(root.theme.surfaceSunken, 0.4)
    property color baseColor: "transparent"
    property int duration: 160
    property var hoveredOverride: undefined
    readonly property bool tracking: root.enabled && root.hoveredOverride === undefined
    readonly property bool shownHovered: ControlsStyle.hoverSurfaceShown(root.enabled, mouse.containsMouse,
                                                                         root.hoveredOverride)
    default property alias content: holder.data

    signal hoverChanged(bool hovered)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    color: root.shownHovered ? root.hoverColor : root.baseColor

    Behavior on color {
        ColorAnimation {
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1]
        }
    }

    Item {
        id: holder

        anchors.fill: parent
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: root.tracking
        hoverEnabled: root.tracking
        acceptedButtons: Qt.NoButton
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onContainsMouseChanged: root.hoverChanged(mouse.containsMouse)
    }
}
