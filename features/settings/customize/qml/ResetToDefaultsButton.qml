import QtQuick
import Quellory.Ui.Theme

// "Reset to defaults": a bordered, full-width control; the page asks before it resets.
Rectangle {
    id: root

    required property WindowTheme theme

    signal activated()

    objectName: "resetToDefaults"
    implicitHeight: label.implicitHeight + 24
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: mouse.containsMouse ? root.theme.ink : root.theme.divider
    Accessible.role: Accessible.Button
    Accessible.name: "Reset to defaults"

    Row {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(0xF00E9)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 18
            color: mouse.containsMouse ? root.theme.ink : root.theme.inkSecondary
        }
        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            text: "Reset to defaults"
            textFormat: Text.PlainText
            font: root.theme.textFont("rowTitle")
            color: mouse.containsMouse ? root.theme.ink : root.theme.inkSecondary
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }
}
