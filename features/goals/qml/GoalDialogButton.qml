import QtQuick
import Quellory.Ui.Theme

// A button of the goal dialogs: a text button in `tint`, or the filled confirm button.
Rectangle {
    id: button

    required property WindowTheme theme
    property string text
    property bool filled: false
    property color tint: button.theme.inkSecondary

    signal activated()

    width: caption.implicitWidth + 28
    height: 36
    radius: 8
    color: button.filled ? button.theme.accent : (area.containsMouse ? button.theme.hoverOverlay : "transparent")
    Accessible.role: Accessible.Button
    Accessible.name: button.text

    Text {
        id: caption

        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: button.filled ? button.theme.onFill : button.tint
        font: button.theme.textFont("labelLarge", { weight: Font.Bold })
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
