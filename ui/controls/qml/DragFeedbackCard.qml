import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// What follows the pointer while a card-like item is dragged: the item on a raised surface that
// lifts to 1.03 along a spring over 150 ms when it first shows, and stays there. It plays even under
// reduced motion: it is feedback for the user's own gesture.
Item {
    id: root

    required property WindowTheme theme
    property real cornerRadius: 12
    default property alias content: sheet.data
    property real lift: 0

    implicitWidth: 280
    implicitHeight: sheet.childrenRect.height
    scale: 1 + 0.03 * ControlIcons.entranceSpring(root.lift)

    Component.onCompleted: liftAnimation.start()

    NumberAnimation {
        id: liftAnimation

        target: root
        property: "lift"
        from: 0
        to: 1
        duration: 150
    }

    // The sheet's shadow, 4 px down.
    Rectangle {
        objectName: "dragCardShadow"
        y: 4
        width: sheet.width
        height: sheet.height
        radius: sheet.radius
        color: Qt.alpha(root.theme.shadowTint, 0.26)
    }

    Rectangle {
        id: sheet

        objectName: "dragCardSheet"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.theme.surface

        Behavior on radius {
            NumberAnimation { duration: 200 }
        }
    }
}
