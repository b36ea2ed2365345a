import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The filled primary button of the update banner and the "Update required" screen.
Pressable {
    id: button

    property string text

    label: button.text
    borderRadius: 8
    implicitWidth: caption.implicitWidth + 32
    implicitHeight: 36

    Rectangle {
        width: button.width
        height: button.height
        radius: 8
        color: button.hovered ? Qt.darker(button.theme.accentFixed, 1.08) : button.theme.accentFixed
    }
    Text {
        id: caption

        x: (button.width - width) / 2
        y: (button.height - height) / 2
        text: button.text
        textFormat: Text.PlainText
        font: button.theme.textFont("labelLarge", { weight: Font.Bold, letterSpacing: 0.1 })
        color: button.theme.onFill
    }
}
