import QtQuick
import Quellory.Ui.Theme

// A text button of an account row.
Rectangle {
    id: root

    required property WindowTheme theme
    required property string label
    property color tint: theme.ink

    signal clicked()

    implicitWidth: text.implicitWidth + 16
    implicitHeight: 32
    radius: 6
    color: mouse.containsMouse ? root.theme.hoverOverlay : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: root.label

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        font: root.theme.textFont("labelLarge")
        color: root.tint
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
