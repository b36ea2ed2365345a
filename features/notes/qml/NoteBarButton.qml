import QtQuick
import Quellory.Ui.Controls

// A 32 px icon button of the note's bars: a glyph, its tooltip the label.
Pressable {
    id: barButton

    property string glyph
    property color glyphColor: barButton.theme.inkSecondary

    width: 32
    height: 32
    borderRadius: 8
    hoverColor: barButton.theme.surfaceSunken
    tooltip: barButton.label

    Text {
        width: barButton.width
        height: barButton.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: barButton.glyph
        textFormat: Text.PlainText
        color: barButton.glyphColor
        font.family: barButton.theme.iconFontFamily
        font.pixelSize: 20
    }
}
