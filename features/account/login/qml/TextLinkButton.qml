import QtQuick
import QtQuick.Controls.Basic

// A compact text button of the sign-in forms, drawn in the theme's accent.
Button {
    id: button

    required property var theme
    property int pixelSize: 14

    flat: true
    padding: 6
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.theme.accent
        opacity: button.enabled ? 1 : 0.5
        font.pixelSize: button.pixelSize
        font.weight: Font.Medium
        font.underline: button.hovered
    }
    background: Item {}
}
