pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// An item card around its block's text: the icon slot, the bold label, the description (the block's
// text), the example chip. The label and the example are edited in place; the icon slot opens the
// card's icon and colour sheet through `openSheet`. A node the card cannot show is shown as a quiet
// box instead, and its text is left alone.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor
    // Whether the window can show the icon and colour sheet; without it the slot does not react.
    property bool canOpenSheet: false

    signal openSheet(string key)

    readonly property color accent: card.hasColor ? card.color : frame.theme.inkSecondary
    readonly property bool showsSlot: card.iconText !== "" || card.editable

    ItemCardBlock {
        id: card

        editor: frame.editor
        blockKey: frame.blockKey
    }

    hidesText: !card.readable
    textLeft: 12 + (frame.showsSlot ? 44 : 0)
    textTop: 12 + labelLine.height + 2
    textRight: 12
    textFont: frame.theme.textFont("caption")
    textColor: frame.theme.inkSecondary
    implicitHeight: card.readable ? exampleArea.y + exampleArea.height + 12 : 0

    Rectangle {
        objectName: "itemCard"
        visible: card.readable
        width: frame.width
        height: frame.implicitHeight
        radius: 12
        color: frame.theme.surfaceRaised
        border.width: 1
        border.color: frame.theme.border

        // The icon slot: the icon on a tint of the accent; without one, the add-icon glyph.
        Rectangle {
            id: slot

            objectName: "itemCardIcon"
            visible: frame.showsSlot
            x: 12
            y: 12
            width: 32
            height: 32
            radius: 8
            color: card.iconText !== "" ? Qt.alpha(frame.accent, 0.1) : "transparent"
            border.width: card.iconText !== "" ? 0 : 1
            border.color: frame.theme.divider

            Text {
                anchors.centerIn: parent
                text: card.iconText !== "" ? card.iconText : card.addIconText
                textFormat: Text.PlainText
                color: card.iconText !== "" ? frame.accent : frame.theme.inkTertiary
                font.family: card.iconFont
                font.pixelSize: 16
            }
            MouseArea {
                objectName: "itemCardIconButton"
                anchors.fill: parent
                enabled: card.editable && frame.canOpenSheet
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: frame.openSheet(frame.blockKey)
            }
        }

        Item {
            id: labelLine

            x: frame.textLeft
            y: 12
            width: parent.width - x - 12
            height: Math.max(labelText.implicitHeight, labelField.implicitHeight)

            Text {
                id: labelText

                objectName: "itemCardLabel"
                visible: !card.labelField.editing
                width: parent.width
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: frame.theme.ink
                font: frame.theme.textFont("rowTitle", { weight: Font.Bold })

                MouseArea {
                    anchors.fill: parent
                    enabled: card.editable
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: card.startLabel()
                }
            }
            InlineField {
                id: labelField

                objectName: "itemCardLabelField"
                field: card.labelField
                width: parent.width
                color: frame.theme.ink
                font: frame.theme.textFont("rowTitle", { weight: Font.Bold })
            }
        }

        // The description's placeholder, under the block's own text.
        Text {
            objectName: "itemCardPlaceholder"
            visible: frame.blockText.length === 0 && card.editable
            x: frame.textLeft
            y: frame.textTop
            text: card.placeholder
            textFormat: Text.PlainText
            color: frame.theme.inkMuted
            font: frame.theme.textFont("caption")
        }

        Item {
            id: exampleArea

            readonly property bool boxed: card.exampleField.editing || card.hasExample

            visible: card.hasExample || card.editable
            x: frame.textLeft
            y: frame.textTop + frame.textHeight + 4
            width: parent.width - x - 12
            height: visible ? (boxed ? exampleLine.height + 8 : exampleText.implicitHeight) : 0

            Rectangle {
                visible: exampleArea.boxed
                width: Math.min(exampleArea.width, Math.max(exampleText.implicitWidth, card.exampleField.editing ? exampleArea.width : 0) + 16)
                height: exampleArea.height
                radius: 6
                color: Qt.alpha(frame.theme.ink, 0.04)
            }
            Item {
                id: exampleLine

                x: exampleArea.boxed ? 8 : 0
                y: exampleArea.boxed ? 4 : 0
                width: exampleArea.width - 2 * x
                height: Math.max(exampleText.implicitHeight, exampleField.visible ? exampleField.implicitHeight : 0)

                Text {
                    id: exampleText

                    objectName: "itemCardExample"
                    visible: !card.exampleField.editing
                    width: Math.min(implicitWidth, parent.width)
                    text: card.hasExample ? card.example : "Add example"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: frame.theme.inkTertiary
                    font: frame.theme.textFont("caption", { italic: true })

                    MouseArea {
                        anchors.fill: parent
                        enabled: card.editable
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: card.startExample()
                    }
                }
                InlineField {
                    id: exampleField

                    objectName: "itemCardExampleField"
                    field: card.exampleField
                    width: parent.width
                    color: frame.theme.inkTertiary
                    font: frame.theme.textFont("caption", { italic: true })
                }
            }
        }
    }
}
