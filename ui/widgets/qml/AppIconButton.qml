import QtQuick
import Quellory.Ui.Widgets

// A compact button showing one glyph at 18 px with 9 px of padding.
CompactButton {
    id: root

    property string glyph: ""
    property color glyphColor: root.theme.inkSecondary

    padding: 9

    Text {
        objectName: "appIconButtonGlyph"
        text: root.glyph
        textFormat: Text.PlainText
        font.family: root.theme.iconFontFamily
        font.pixelSize: 18
        color: root.glyphColor
    }
}
