pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// What I Know: the AI summary, the search, the category chips, then the items (or their loading
// rows, the failure with Retry, or the empty state). Pulled down, the list loads again.
Flickable {
    id: root

    required property KnowledgeBaseModel page
    required property WindowTheme theme
    required property real contentWidth

    clip: true
    contentHeight: column.implicitHeight + 80
    onDragEnded: if (root.contentY < -64) root.page.refreshItems()

    Column {
        id: column

        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        spacing: 12

        KnowledgeSkeleton {
            width: column.width
            visible: root.page.summaryState === "loading"
            theme: root.theme
            cards: 0
            label: root.page.label("loadingProfile")
        }
        AiSummaryPanel {
            objectName: "aiSummaryPanel"
            width: column.width
            visible: root.page.summaryState !== "loading"
            theme: root.theme
            page: root.page
            summary: root.page.summaryText
            facts: root.page.coreFacts
            failed: root.page.summaryState === "error"
            onRegenerate: root.page.refreshSummary()
        }

        SearchField {
            objectName: "knowledgeSearch"
            width: column.width
            theme: root.theme
            hint: root.page.label("search")
            inputName: "knowledgeSearchInput"
            onEdited: text => root.page.query = text
        }

        ListView {
            objectName: "knowledgeChips"
            width: column.width
            height: 32
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: root.page.chips

            delegate: Pressable {
                id: chip

                required property var modelData

                objectName: "knowledgeChip_" + (chip.modelData.name === "" ? "all" : chip.modelData.name)
                theme: root.theme
                borderRadius: 16
                label: chip.modelData.label
                hoverColor: root.theme.hoverOverlay
                onActivated: root.page.selectCategory(chip.modelData.name)

                Rectangle {
                    implicitWidth: chipText.implicitWidth + 24
                    implicitHeight: 32
                    radius: 16
                    color: chip.modelData.selected ? root.theme.accentTint : "transparent"
                    border.width: 1
                    border.color: chip.modelData.selected ? root.theme.primary : root.theme.border

                    Text {
                        id: chipText

                        anchors.centerIn: parent
                        text: chip.modelData.label
                        textFormat: Text.PlainText
                        color: chip.modelData.selected ? root.theme.primary : root.theme.inkSecondary
                        font: root.theme.textFont("labelMedium")
                    }
                }
            }
        }

        KnowledgeSkeleton {
            width: column.width
            visible: root.page.itemsState === "loading"
            theme: root.theme
            label: root.page.label("loadingItems")
        }
        KnowledgeStateMessage {
            objectName: "knowledgeError"
            width: column.width
            visible: root.page.itemsState === "error"
            theme: root.theme
            glyph: 0xE000
            glyphColor: root.theme.error
            message: root.page.itemsError
            actionLabel: root.page.label("retry")
            onAction: root.page.refreshItems()
        }
        KnowledgeStateMessage {
            objectName: "knowledgeEmpty"
            width: column.width
            visible: root.page.itemsEmpty
            theme: root.theme
            glyph: 0xEA4A
            title: root.page.emptyTitle
            message: root.page.label("emptyMessage")
        }

        Repeater {
            model: root.page.items

            delegate: StaggeredEntrance {
                id: entrance

                required property string key
                required property var values
                required property int index

                width: column.width
                height: card.implicitHeight
                theme: root.theme
                index: entrance.index

                KnowledgeItemCard {
                    id: card

                    objectName: "knowledgeItem_" + entrance.key
                    width: entrance.width
                    theme: root.theme
                    page: root.page
                    itemId: entrance.key
                    item: entrance.values
                }
            }
        }
    }
}
