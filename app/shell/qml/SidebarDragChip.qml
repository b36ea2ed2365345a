import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// What follows the pointer while a tree row is dragged: a lifted card with a grip, an optional icon
// and the name. It carries the dragged row's kind and id for the typed drop slots.
Rectangle {
    id: chip

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    required property string kind
    required property string itemId
    property string name
    property string iconText
    property string iconFont
    property color iconColor: theme.inkSecondary
    property bool dragging: false
    // Where the chip rests, centred on its row, so its hot spot starts at the grip's height.
    readonly property real restY: parent ? (parent.height - height) / 2 : 0

    width: 236
    height: chipRow.implicitHeight + 16
    radius: 8
    color: theme.surfaceRaised
    border.color: theme.border
    y: restY
    visible: dragging
    z: 1000
    Drag.keys: ["quellory/" + kind]
    Drag.source: chip
    Drag.hotSpot.x: 24
    Drag.hotSpot.y: height / 2

    Row {
        id: chipRow

        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            text: ShellMetrics.iconText(0xE207)
            textFormat: Text.PlainText
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 16
            color: chip.theme.inkSecondary
        }

        Text {
            visible: chip.iconText !== ""
            text: chip.iconText
            textFormat: Text.PlainText
            font.family: chip.iconFont
            font.pixelSize: 18
            color: chip.iconColor
        }

        Text {
            width: 236 - 24 - 24 - (chip.iconText !== "" ? 26 : 0)
            text: chip.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: chip.theme.ink
            font: chip.fonts.rowTitle
        }
    }
}
