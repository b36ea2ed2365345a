pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Statistics.Screen
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// "Your activity": four all-time counters side by side, each a placeholder bar while its source
// loads (the whole row one placeholder while all do), or the inline error with Retry.
Rectangle {
    id: root

    required property ActivityCardModel card
    required property WindowTheme theme
    // The colours the hosting screen gives: the card, the title and values, the labels.
    property color titleColor: root.theme.ink
    property color labelColor: root.theme.inkSecondary

    objectName: "activityCard"
    implicitHeight: content.implicitHeight + 40
    radius: 16
    color: root.theme.surface

    Column {
        id: content

        x: 20
        y: 20
        width: root.width - 40
        spacing: 16

        Text {
            objectName: "activityCardTitle"
            text: root.card.title
            textFormat: Text.PlainText
            color: root.titleColor
            font: root.theme.textFont("titleSmall", { weight: Font.Bold })
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        ErrorStateView {
            objectName: "activityCardError"
            visible: root.card.failed
            width: content.width
            model: root.card.errorState as ErrorStateModel
            theme: root.theme
        }

        Item {
            objectName: "activityTiles"
            visible: !root.card.failed
            width: content.width
            height: tiles.implicitHeight
            Accessible.role: root.card.rowPlaceholder.length > 0 ? Accessible.StaticText : Accessible.NoRole
            Accessible.name: root.card.rowPlaceholder.length > 0 ? "Loading " + root.card.rowPlaceholder : ""

            Row {
                id: tiles

                width: parent.width

                Repeater {
                    model: root.card.tiles

                    Column {
                        id: tile

                        required property var modelData

                        objectName: "activityTile_" + tile.modelData.label
                        width: tiles.width / 4
                        Accessible.role: Accessible.StaticText
                        Accessible.name: tile.modelData.value.length > 0 ? tile.modelData.label + ", " + tile.modelData.value
                                         : tile.modelData.placeholder.length > 0 ? "Loading " + tile.modelData.placeholder
                                         : tile.modelData.label

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.theme.iconText(tile.modelData.icon)
                            textFormat: Text.PlainText
                            color: root.labelColor
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 22
                        }
                        Item { width: 1; height: 6 }
                        Text {
                            objectName: "activityValue_" + tile.modelData.label
                            visible: tile.modelData.value.length > 0
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.modelData.value
                            textFormat: Text.PlainText
                            color: root.titleColor
                            font: root.theme.textFont("titleLarge", { weight: Font.Bold })
                        }
                        Item {
                            visible: tile.modelData.value.length === 0
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 32
                            height: 30

                            Rectangle {
                                y: 5
                                width: 32
                                height: 20
                                radius: 4
                                color: root.theme.hoverOverlay
                            }
                        }
                        Item { width: 1; height: 2 }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            text: tile.modelData.label
                            textFormat: Text.PlainText
                            color: root.labelColor
                            font: root.theme.textFont("micro")
                        }
                    }
                }
            }
        }
    }
}
