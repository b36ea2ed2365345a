pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The table of contents: a card titled "In this page" with one numbered row per heading of the page,
// indented by level; a click, Space or Enter on a row brings its heading into view. Without headings
// an editable note says how to fill it and a read-only one shows nothing.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor

    TableOfContentsBlock {
        id: toc

        editor: frame.editor
        blockKey: frame.blockKey
    }

    hidesText: true
    implicitHeight: card.visible ? card.height + 16 : 0

    Rectangle {
        id: card

        objectName: "tocCard"
        visible: toc.entries.length > 0 || toc.showsHint
        y: 8
        width: frame.width
        height: column.implicitHeight + 32
        radius: 12
        color: frame.theme.surfaceRaised
        border.width: 1
        border.color: frame.theme.border
        Accessible.role: Accessible.Grouping
        Accessible.name: toc.title

        Column {
            id: column

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 0

            Text {
                objectName: "tocHint"
                visible: toc.showsHint
                width: parent.width
                text: toc.hint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: frame.theme.inkTertiary
                font: frame.theme.textFont("labelLarge", { italic: true })
            }
            Text {
                objectName: "tocTitle"
                visible: toc.entries.length > 0
                bottomPadding: 8
                text: toc.title
                textFormat: Text.PlainText
                color: frame.theme.ink
                font: frame.theme.textFont("labelLarge", { weight: Font.Bold })
            }
            Repeater {
                model: toc.entries

                delegate: Item {
                    id: entry

                    required property var modelData
                    required property int index

                    objectName: "tocEntry"
                    width: column.width
                    height: entryRow.implicitHeight + 4
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Link
                    Accessible.name: entry.modelData.text
                    Accessible.onPressAction: toc.open(entry.index)
                    Keys.onSpacePressed: toc.open(entry.index)
                    Keys.onReturnPressed: toc.open(entry.index)
                    Keys.onEnterPressed: toc.open(entry.index)

                    Row {
                        id: entryRow

                        x: entry.modelData.indent
                        y: 2
                        width: parent.width - x

                        Text {
                            width: 22
                            text: entry.modelData.number
                            textFormat: Text.PlainText
                            color: frame.theme.inkTertiary
                            font: frame.theme.textFont("caption", { weight: Font.Normal })
                        }
                        Text {
                            objectName: "tocEntryText"
                            width: parent.width - 22
                            text: entry.modelData.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: hover.hovered ? frame.theme.ink : frame.theme.inkSecondary
                            font: frame.theme.textFont("labelLarge")
                        }
                    }
                    HoverHandler {
                        id: hover
                    }
                    TapHandler {
                        onTapped: toc.open(entry.index)
                    }
                    FocusRing {
                        theme: frame.theme
                        shown: entry.activeFocus
                        radius: 4
                    }
                }
            }
        }
    }
}
