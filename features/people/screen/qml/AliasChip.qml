import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One alias as a chip: a derived one with a small link glyph and no remove button (it says why when
// hovered), the user's own with a remove button.
Rectangle {
    id: chip

    required property WindowTheme theme
    required property string alias
    required property bool derived
    required property string tooltip
    required property string linkGlyph
    required property string removeGlyph

    signal removeRequested()

    implicitWidth: Math.min(200, row.implicitWidth + 16)
    implicitHeight: 28
    radius: 4
    color: chip.derived ? chip.theme.subtleTint : chip.theme.surface
    border.width: 1
    border.color: chip.derived ? chip.theme.divider : chip.theme.border
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.derived ? chip.alias + ", " + chip.tooltip : chip.alias

    HoverHandler {
        id: hover
    }
    ToolTip.text: chip.tooltip
    ToolTip.visible: chip.derived && hover.hovered
    ToolTip.delay: 500

    Row {
        id: row

        x: 8
        width: chip.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            visible: chip.derived
            anchors.verticalCenter: parent.verticalCenter
            text: chip.linkGlyph
            textFormat: Text.PlainText
            color: chip.theme.inkMuted
            font.family: chip.theme.iconFontFamily
            font.pixelSize: 12
        }
        Text {
            objectName: "aliasChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 200 - 16 - (chip.derived ? 16 : 28))
            text: chip.alias
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: chip.theme.ink
            font: chip.theme.textFont("caption", { weight: Font.Medium })
        }
        Pressable {
            objectName: "aliasRemove"
            visible: !chip.derived
            anchors.verticalCenter: parent.verticalCenter
            theme: chip.theme
            label: chip.tooltip
            tooltip: chip.tooltip
            minSize: 24
            hoverColor: chip.theme.hoverOverlay
            onActivated: chip.removeRequested()

            Text {
                text: chip.removeGlyph
                textFormat: Text.PlainText
                color: chip.theme.inkMuted
                font.family: chip.theme.iconFontFamily
                font.pixelSize: 14
            }
        }
    }
}
