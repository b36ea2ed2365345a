pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// Manage Looking Back: the dates hidden every year and the memories hidden for good, each with
// "Restore"; "Nothing hidden" when both lists are empty. Pulled down, the lists load again.
PageScaffold {
    id: root

    scrollView: flick

    required property MemoriesManageModel page

    readonly property real contentWidth: Math.min(720, root.width - 24)

    KnowledgeButton {
        id: back

        objectName: "memoriesManageBack"
        x: (root.width - root.contentWidth) / 2
        y: 8
        theme: root.theme
        variant: "text"
        tint: root.theme.inkSecondary
        glyph: 0xF572
        text: root.page.label("back")
        onActivated: root.page.back()
    }

    KnowledgeSkeleton {
        anchors.top: back.bottom
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        visible: root.page.state === "loading"
        theme: root.theme
        label: root.page.label("loading")
    }
    KnowledgeStateMessage {
        objectName: "memoriesManageError"
        anchors.top: back.bottom
        x: (root.width - root.contentWidth) / 2
        width: root.contentWidth
        visible: root.page.state === "error"
        theme: root.theme
        glyph: 0xE889
        title: root.page.label("errorTitle")
        message: root.page.label("errorMessage")
        actionLabel: root.page.label("retry")
        actionName: "memoriesManageRetry"
        onAction: root.page.load()
    }

    Flickable {
        id: flick

        anchors.top: back.bottom
        anchors.bottom: parent.bottom
        width: root.width
        visible: root.page.state === "data"
        clip: true
        contentHeight: column.implicitHeight + 80
        onDragEnded: if (flick.contentY < -64) root.page.load()

        Column {
            id: column

            x: (root.width - root.contentWidth) / 2 + 12
            width: root.contentWidth - 24
            spacing: 8

            Text {
                text: root.page.label("title")
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("headlineSmall")
            }
            Text {
                text: root.page.label("subtitle")
                textFormat: Text.PlainText
                color: root.theme.inkTertiary
                font: root.theme.textFont("bodyMedium")
            }
            KnowledgeStateMessage {
                objectName: "memoriesNothingHidden"
                width: column.width
                visible: root.page.nothingHidden
                theme: root.theme
                glyph: 0xE122
                title: root.page.label("emptyTitle")
                message: root.page.label("emptyMessage")
            }

            Repeater {
                model: root.page.rows

                delegate: Item {
                    id: entry

                    required property string key
                    required property var values
                    readonly property bool section: entry.values.kind === "section"

                    width: column.width
                    height: entry.section ? sectionLabel.implicitHeight : card.height

                    Text {
                        id: sectionLabel

                        visible: entry.section
                        topPadding: 12
                        text: entry.values.title
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("sectionCaps", { weight: Font.Bold, letterSpacing: 0.84 })
                    }
                    Rectangle {
                        id: card

                        objectName: "hiddenRow_" + entry.key
                        visible: !entry.section
                        width: entry.width
                        height: Math.max(56, texts.implicitHeight + 20)
                        radius: 14
                        color: root.theme.surface
                        border.width: 1
                        border.color: root.theme.divider

                        Text {
                            id: icon

                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.theme.iconText(entry.values.icon)
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                        }
                        Column {
                            id: texts

                            anchors.left: icon.right
                            anchors.leftMargin: 10
                            anchors.right: restore.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter

                            Text {
                                objectName: "hiddenRowTitle"
                                width: texts.width
                                text: entry.values.title
                                textFormat: Text.PlainText
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                color: root.theme.ink
                                font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                            }
                            Text {
                                text: entry.values.subtitle
                                textFormat: Text.PlainText
                                color: root.theme.inkTertiary
                                font: root.theme.textFont("caption")
                            }
                        }
                        KnowledgeButton {
                            id: restore

                            objectName: "hiddenRowRestore"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            theme: root.theme
                            variant: "text"
                            text: root.page.label("restore")
                            onActivated: root.page.restore(entry.key)
                        }
                    }
                }
            }
        }
    }
}
