import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// Moves its content up 1 px on hover and down 1 px while pressed (not under reduced motion), and
// tells the content whether it is `raised` (hovered, not pressed) so it can deepen its shadow.
// With either override set the lift does no pointer handling of its own.
Item {
    id: root

    required property WindowTheme theme
    property var hoveredOverride: undefined
    property var pressedOverride: undefined
    property bool tappable: false
    readonly property bool overridden: root.hoveredOverride !== undefined || root.pressedOverride !== undefined
    readonly property bool hovered: root.hoveredOverride !== undefined ? root.hoveredOverride === true : mouse.containsMouse
    readonly property bool pressed: root.pressedOverride !== undefined ? root.pressedOverride === true : mouse.pressed
    readonly property bool raised: ControlsStyle.hoverLiftRaised(root.enabled, root.hovered, root.pressed)
    readonly property real offset: ControlsStyle.hoverLiftOffset(root.enabled, root.hovered, root.pressed,
                                                                 root.theme.reducedMotion)
    default property alias content: holder.data

    signal tapped()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        objectName: "liftContent"
        width: root.width
        height: root.height
        y: root.offset

        Behavior on y {
            NumberAnimation {
                duration: 160
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1]
            }
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: root.enabled && !root.overridden
        hoverEnabled: true
        acceptedButtons: root.tappable ? Qt.LeftButton : Qt.NoButton
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.tapped()
    }
}
