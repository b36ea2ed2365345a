pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// Every achievement as a tile, earned ones first with their medal and date, then the locked ones;
// 4 columns from a width of 500, else 3; and how many are still to discover.
Column {
    id: root

    required property WindowTheme theme
    // {"name", "description", "icon", "mirrored", "earned", "date"}
    required property var achievements
    required property string footer
    required property int columns

    readonly property real gap: 8
    readonly property real cellWidth: (root.width - root.gap * (root.columns - 1)) / root.columns

    objectName: "achievementsSection"
    spacing: 12

    Grid {
        objectName: "achievementsGrid"
        columns: root.columns
        spacing: root.gap

        Repeater {
            model: root.achievements

            delegate: Rectangle {
                id: tile

                required property var modelData

                objectName: "achievementTile_" + tile.modelData.name
                width: root.cellWidth
                height: root.cellWidth / 0.75
                radius: 12
                color: tile.modelData.earned ? root.theme.surface : root.theme.background
                border.width: tile.modelData.earned ? 0 : 1
                border.color: root.theme.divider

                Column {
                    anchors.centerIn: parent
                    width: tile.width - 16
                    spacing: 6

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44
                        height: 44

                        // A vertical gradient turned a quarter: top-left to bottom-right.
                        Rectangle {
                            anchors.fill: parent
                            visible: tile.modelData.earned
                            radius: 22
                            rotation: -45
                            gradient: Gradient {
                                GradientStop { position: 0; color: "#B0432A" }
                                GradientStop { position: 1; color: "#8F3520" }
                            }
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: tile.modelData.earned
                            text: root.theme.iconText(tile.modelData.icon)
                            textFormat: Text.PlainText
                            color: "#FFFFFF"
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 22
                            transform: Scale {
                                origin.x: 11
                                xScale: tile.modelData.mirrored && Qt.locale().textDirection === Qt.RightToLeft ? -1 : 1
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: !tile.modelData.earned
                            radius: 22
                            color: "transparent"
                            border.width: 1.5
                            border.color: root.theme.inkSecondary
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.modelData.name
                        textFormat: Text.PlainText
                        color: root.theme.ink
                        font: root.theme.textFont("labelLarge", { weight: tile.modelData.earned ? Font.Bold : Font.Medium })
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.modelData.description
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                        wrapMode: Text.Wrap
                        maximumLineCount: tile.modelData.earned ? 1 : 2
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        visible: tile.modelData.date.length > 0
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.modelData.date
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font: root.theme.textFont("micro")
                    }
                }
            }
        }
    }

    Text {
        objectName: "achievementsFooter"
        width: root.width
        visible: root.footer.length > 0
        horizontalAlignment: Text.AlignHCenter
        text: root.footer
        textFormat: Text.PlainText
        color: root.theme.inkMuted
        font: root.theme.textFont("caption")
    }
}
