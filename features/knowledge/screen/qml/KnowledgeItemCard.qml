import QtQuick
import QtQuick.Controls.Basic
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One knowledge item: its category chip, confidence dot and kind, the pin and delete buttons, the
// subject over the content, and the confidence, mention count and age of the last update.
Rectangle {
    id: root

    required property WindowTheme theme
    required property KnowledgeBaseModel page
    required property string itemId
    required property var item

    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: root.theme.surface
    border.width: 1
    border.color: root.theme.divider

    Column {
        id: column

        x: 14
        y: 14
        width: root.width - 28
        spacing: 8

        Item {
            width: column.width
            height: 32

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    height: 24
                    width: chip.implicitWidth + 16
                    radius: 12
                    color: root.theme.subtleTint

                    Row {
                        id: chip

                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.theme.iconText(root.item.categoryIcon)
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 14
                        }
                        Text {
                            objectName: "knowledgeCategoryChip"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.item.categoryLabel
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("labelSmall")
                        }
                    }
                }
                Rectangle {
                    id: dot

                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: root.item.confidenceColor

                    HoverHandler { id: dotHover }
                    ToolTip.visible: dotHover.hovered
                    ToolTip.text: root.item.confidenceTooltip
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.item.entityType
                    textFormat: Text.PlainText
                    opacity: 0.6
                    color: root.theme.ink
                    font: root.theme.textFont("caption")
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                Pressable {
                    id: pinButton

                    objectName: "knowledgePin"
                    theme: root.theme
                    minSize: 32
                    borderRadius: 8
                    label: root.item.pinTooltip
                    tooltip: root.item.pinTooltip
                    hoverColor: root.theme.hoverOverlay
                    onActivated: root.page.togglePin(root.itemId)

                    Text {
                        padding: 6
                        text: root.theme.iconText(0xF10D)
                        textFormat: Text.PlainText
                        color: root.item.pinned ? root.theme.primary : root.theme.inkSecondary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 20
                    }
                    ToolTip.visible: pinButton.hovered
                    ToolTip.text: pinButton.tooltip
                }
                Pressable {
                    id: deleteButton

                    objectName: "knowledgeDelete"
                    theme: root.theme
                    minSize: 32
                    borderRadius: 8
                    label: root.page.label("delete")
                    tooltip: root.page.label("delete")
                    hoverColor: root.theme.hoverOverlay
                    onActivated: root.page.deleteItem(root.itemId)

                    Text {
                        padding: 6
                        text: root.theme.iconText(0xE872)
                        textFormat: Text.PlainText
                        color: root.theme.error
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 20
                    }
                    ToolTip.visible: deleteButton.hovered
                    ToolTip.text: deleteButton.tooltip
                }
            }
        }
        Text {
            objectName: "knowledgeSubject"
            width: column.width
            text: root.item.subject
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.theme.ink
            font: root.theme.textFont("rowTitle", { weight: Font.Bold })
        }
        Text {
            width: column.width
            text: root.item.content
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            opacity: 0.8
            color: root.theme.ink
            font: root.theme.textFont("bodyMedium")
        }
        Item {
            width: column.width
            height: 22

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Rectangle {
                    height: 20
                    width: badgeText.implicitWidth + 12
                    radius: 10
                    color: root.item.confidenceTint

                    Text {
                        id: badgeText

                        anchors.centerIn: parent
                        text: root.item.confidenceBadge
                        textFormat: Text.PlainText
                        color: root.item.confidenceColor
                        font: root.theme.textFont("labelSmall")
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.theme.iconText(0xE0B7)
                    textFormat: Text.PlainText
                    opacity: 0.5
                    color: root.theme.ink
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 14
                }
                Text {
                    objectName: "knowledgeMentions"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.item.mentions
                    textFormat: Text.PlainText
                    opacity: 0.5
                    color: root.theme.ink
                    font: root.theme.textFont("caption")
                }
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.item.updated
                textFormat: Text.PlainText
                opacity: 0.5
                color: root.theme.ink
                font: root.theme.textFont("micro", { weight: Font.Medium })
            }
        }
    }
}
