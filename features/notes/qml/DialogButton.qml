import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A button of the note dialogs: its text on an optional fill, the accent focus ring, Enter and Space.
Pressable {
    id: button

    property string text
    property color textColor: "black"
    property color fill: "transparent"

    width: buttonText.implicitWidth + 28
    height: 34
    borderRadius: 8
    hoverColor: button.theme ? button.theme.hoverOverlay : "transparent"
    label: button.text
    opacity: enabled ? 1 : 0.45

    // Sized by hand: the content box takes the size of what it holds.
    Rectangle {
        width: button.width
        height: button.height
        radius: 8
        color: button.fill
    }
    Text {
        id: buttonText

        x: (button.width - implicitWidth) / 2
        y: (button.height - implicitHeight) / 2
        text: button.text
        textFormat: Text.PlainText
        color: button.textColor
        font: button.theme ? button.theme.textFont("labelLarge") : Qt.font({})
    }
}
