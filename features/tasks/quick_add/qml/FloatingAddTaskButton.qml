import QtQuick
import Quellory.Tasks.QuickAdd
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The round "Add task" button over a narrow window's content, clear of the bottom bar. It takes no
// space while its model says it does not show.
Item {
    id: button

    required property FloatingAddTaskModel model
    required property WindowTheme theme
    // The window's bottom inset (the bottom bar).
    property real bottomInset: 0

    objectName: "floatingAddTask"
    visible: button.model.shown
    width: button.model.shown ? 56 : 0
    height: button.model.shown ? 56 : 0
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 20
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: button.bottomInset + 56 + 16

    Binding {
        target: button.model
        property: "windowWidth"
        value: button.theme.windowWidth
    }

    Rectangle {
        y: 2
        width: 56
        height: 56
        radius: 28
        color: Qt.alpha(button.theme.shadowTint, 0.08)
    }
    Rectangle {
        y: 6
        width: 56
        height: 56
        radius: 28
        color: Qt.alpha(button.theme.shadowTint, 0.2)
    }
    Rectangle {
        id: circle

        width: 56
        height: 56
        radius: 28
        color: button.theme.ink
        scale: press.pressed ? 0.92 : 1

        Behavior on scale {
            NumberAnimation { duration: 120 }
        }

        Text {
            anchors.centerIn: parent
            text: ControlIcons.add
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 28
            color: button.theme.background
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: "Add task"

    MouseArea {
        id: press

        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.model.press()
    }
}
