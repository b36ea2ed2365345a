import QtQuick
import Quellory.Ui.Theme

// A section's caption in small capitals, such as "TIME".
Text {
    required property WindowTheme theme

    textFormat: Text.PlainText
    font.family: theme.textFont("caption").family
    font.pixelSize: 10
    font.weight: Font.Bold
    font.letterSpacing: 0.6
    color: theme.inkSecondary
}
