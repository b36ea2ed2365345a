import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A tag in a row's secondary line: a 5-unit dot in the tag's colour (a small tag mark in the ink
// colour without one) and the name on one line; read aloud as "Tag: " and the name.
Row {
    id: mini

    required property WindowTheme theme
    required property string name
    // "#RRGGBB", or empty for none.
    property string tagColor
    property color ink: mini.theme.inkMuted
    property font textFont: mini.theme.textFont("caption")

    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: "Tag: " + mini.name

    Rectangle {
        visible: mini.tagColor.length > 0
        anchors.verticalCenter: parent.verticalCenter
        width: 5
        height: 5
        radius: 2.5
        color: mini.tagColor.length > 0 ? mini.tagColor : "transparent"
    }
    Text {
        visible: mini.tagColor.length === 0
        anchors.verticalCenter: parent.verticalCenter
        text: ControlIcons.tag
        textFormat: Text.PlainText
        font.family: ControlIcons.family
        font.pixelSize: 11
        color: mini.ink
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: mini.name
        textFormat: Text.PlainText
        maximumLineCount: 1
        color: mini.ink
        font: mini.textFont
    }
}
