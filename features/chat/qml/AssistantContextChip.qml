import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The context a message was sent with: a small glyph and the label, on the surface colour with a
// divider-coloured border, 4 px of space above and below.
Item {
    id: root

    required property WindowTheme theme
    required property string label
    property int glyph: 0xF85A

    implicitWidth: chip.width
    implicitHeight: chip.height + 8

    Rectangle {
        id: chip

        y: 4
        width: Math.min(row.implicitWidth + 16, root.width > 0 ? root.width : row.implicitWidth + 16)
        height: row.implicitHeight + 8
        radius: 6
        color: root.theme.surface
        border.width: 1
        border.color: root.theme.divider

        Row {
            id: row

            x: 8
            y: 4
            width: chip.width - 16
            spacing: 4

            Text {
                id: glyphText

                anchors.verticalCenter: parent.verticalCenter
                text: ControlIcons.icon(root.glyph)
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 14
                color: root.theme.inkTertiary
            }
            Text {
                objectName: "contextChipLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.width - glyphText.width - 4)
                text: root.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: root.theme.textFont("caption")
                color: root.theme.inkTertiary
            }
        }
    }
}
