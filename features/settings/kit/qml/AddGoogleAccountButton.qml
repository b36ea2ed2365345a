import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A full-width outlined button: a plus and "Add Google account".
Rectangle {
    id: root

    required property WindowTheme theme

    signal pressed()

    width: parent ? parent.width : implicitWidth
    implicitWidth: content.implicitWidth + 32
    implicitHeight: 44
    radius: 10
    color: mouse.containsMouse ? root.theme.hoverOverlay : "transparent"
    border.width: 1
    border.color: root.theme.border
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: root.pressed()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.pressed()
            event.accepted = true
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        SettingsIcon {
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            icon: "add"
            color: root.theme.ink
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: "Add Google account"
            textFormat: Text.PlainText
            font: root.theme.textFont("labelLarge")
            color: root.theme.ink
        }
    }
    FocusRing {
        theme: root.theme
        shown: root.activeFocus
        outset: 2
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.pressed()
    }
}
