pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// Figures sharing one card: one row at or above `wrapWidth` (or with fewer than three tiles), else
// two rows, the first holding the first half rounded up; dividers between tiles and rows.
CardBox {
    id: root

    // {"value", "label", "tone", "icon", "tooltip"}
    required property var tiles
    property real wrapWidth: 0
    property string spokenLabel

    readonly property bool wrapped: root.wrapWidth > 0 && root.tiles.length >= 3 && root.width < root.wrapWidth
    readonly property int firstRowCount: root.wrapped ? Math.ceil(root.tiles.length / 2) : root.tiles.length

    implicitHeight: rows.implicitHeight
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: root.spokenLabel

    function toneColor(tone: string, glyph: bool): color {
        if (tone === "lead")
            return "#E2725B"
        if (tone === "attention")
            return root.theme.warning
        if (tone === "positive")
            return root.theme.success
        return glyph ? root.theme.inkMuted : root.theme.ink
    }

    Column {
        id: rows

        width: root.width

        Repeater {
            model: root.wrapped ? 2 : 1

            delegate: Column {
                id: band

                required property int index
                readonly property int first: band.index === 0 ? 0 : root.firstRowCount
                readonly property int count: band.index === 0 ? root.firstRowCount : root.tiles.length - root.firstRowCount

                width: rows.width

                Rectangle {
                    visible: band.index > 0
                    width: band.width
                    height: 1
                    color: root.theme.divider
                }
                Row {
                    id: line

                    width: band.width
                    height: Math.max(...cells.itemHeights, 0)

                    Repeater {
                        id: cells

                        readonly property var itemHeights: {
                            const heights = []
                            for (let i = 0; i < cells.count; ++i)
                                heights.push(cells.itemAt(i) ? cells.itemAt(i).implicitHeight : 0)
                            return heights
                        }

                        model: band.count

                        delegate: Item {
                            id: cell

                            required property int index
                            readonly property var tile: root.tiles[band.first + cell.index] ?? ({ "value": "", "label": "", "tone": "", "icon": 0, "tooltip": "" })

                            objectName: "statTile_" + cell.tile.label
                            width: line.width / band.count
                            height: line.height
                            implicitHeight: column.implicitHeight + 28

                            Rectangle {
                                visible: cell.index > 0
                                width: 1
                                height: cell.height
                                color: root.theme.divider
                            }
                            Column {
                                id: column

                                x: 14
                                y: 14
                                width: cell.width - 28
                                spacing: 2

                                Text {
                                    visible: cell.tile.icon > 0
                                    text: root.theme.iconText(cell.tile.icon)
                                    textFormat: Text.PlainText
                                    color: root.toneColor(cell.tile.tone, true)
                                    font.family: root.theme.iconFontFamily
                                    font.pixelSize: 18
                                }
                                Text {
                                    objectName: "statValue"
                                    width: column.width
                                    text: cell.tile.value
                                    textFormat: Text.PlainText
                                    color: root.toneColor(cell.tile.tone, false)
                                    font: root.theme.textFont("headlineMedium", { weight: Font.Black, features: { "tnum": 1 } })
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 10
                                    elide: Text.ElideNone
                                }
                                Text {
                                    width: column.width
                                    text: cell.tile.label
                                    textFormat: Text.PlainText
                                    color: root.theme.inkMuted
                                    font: root.theme.textFont("caption")
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                            MouseArea {
                                id: hover

                                anchors.fill: parent
                                hoverEnabled: cell.tile.tooltip.length > 0
                                acceptedButtons: Qt.NoButton
                            }
                            ToolTip.visible: hover.containsMouse
                            ToolTip.text: cell.tile.tooltip
                            ToolTip.delay: 500
                        }
                    }
                }
            }
        }
    }
}
