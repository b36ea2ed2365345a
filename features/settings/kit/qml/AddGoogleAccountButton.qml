import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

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
    Accessible.role: Accessible.Button
    Accessible.name: label.text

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
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.pressed()
    }
}
