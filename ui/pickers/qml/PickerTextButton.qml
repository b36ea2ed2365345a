import QtQuick
import Quellory.Ui.Theme

// A compact text button in the accent colour, such as "Clear" or "OK". Tab reaches it; Enter or
// Space press it.
Text {
    id: button

    required property WindowTheme theme

    signal clicked()

    padding: 4
    textFormat: Text.PlainText
    font.family: button.theme.textFont("caption").family
    font.pixelSize: 11
    font.weight: Font.Medium
    color: button.theme.accent
    opacity: enabled ? 1 : 0.4
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Keys.onSpacePressed: button.clicked()

    Rectangle {
        anchors.fill: parent
        z: -1
        radius: 4
        color: mouse.containsMouse ? button.theme.subtleTint : "transparent"
        border.width: button.activeFocus ? 1 : 0
        border.color: button.theme.accent
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
