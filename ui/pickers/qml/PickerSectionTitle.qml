import QtQuick

// A section's caption in small capitals, such as "TIME".
Text {
    required property var theme

    textFormat: Text.PlainText
    font.family: theme.fonts.caption.family
    font.pixelSize: 10
    font.weight: Font.Bold
    font.letterSpacing: 0.6
    color: theme.inkSecondary
}
