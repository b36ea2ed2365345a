pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes.TaskBlocks
import Quellory.Platform.Editor
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A task block: the task's check, its title and, while the task can be opened, an arrow. It
// follows the task as it changes elsewhere; a deleted task's stored title is struck through in the
// third ink and opens nothing. The check reacts only in an editable note.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor
    required property EmbeddedTaskCards cards

    EmbeddedTaskCard {
        id: card

        editor: frame.editor
        blockKey: frame.blockKey
        cards: frame.cards
    }

    MarkCompleteController {
        id: check

        value: card.completed
        enabled: card.canToggle
        plain: true
        reducedMotion: frame.theme.reducedMotion
        onChangeRequested: card.toggle()
    }

    hidesText: true
    implicitHeight: 34

    Row {
        objectName: "taskBlock"
        y: 3
        width: frame.width
        height: 28
        spacing: 6

        MarkCompleteButton {
            id: checkButton

            objectName: "taskBlockCheck"
            width: 28
            height: 28
            size: 20
            controller: check
            theme: frame.theme

            FocusRing {
                theme: frame.theme
                shown: checkButton.activeFocus
                radius: 14
            }
        }

        Pressable {
            id: title

            objectName: "taskBlockTitle"
            theme: frame.theme
            enabled: card.canOpen
            activeFocusOnTab: card.canOpen
            borderRadius: 4
            label: card.accessibleName
            width: titleRow.width
            height: 28
            Accessible.role: card.canOpen ? Accessible.Button : Accessible.StaticText
            onActivated: card.open()

            Row {
                id: titleRow

                spacing: 4

                Text {
                    objectName: "taskBlockTitleText"
                    width: Math.min(implicitWidth, frame.width - 34 - (arrow.visible ? arrow.implicitWidth + 4 : 0))
                    height: 28
                    verticalAlignment: Text.AlignVCenter
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.muted ? frame.theme.inkTertiary : frame.theme.ink
                    // The editor's body text, struck through while muted.
                    font: Qt.font({ family: frame.bodyFont.family, pixelSize: frame.bodyFont.pixelSize,
                                    weight: frame.bodyFont.weight, letterSpacing: frame.bodyFont.letterSpacing,
                                    strikeout: card.muted })
                }
                Text {
                    id: arrow

                    visible: card.canOpen
                    height: 28
                    verticalAlignment: Text.AlignVCenter
                    text: frame.theme.iconText(0xE5E1)
                    textFormat: Text.PlainText
                    color: frame.theme.inkTertiary
                    font.family: frame.theme.iconFontFamily
                    font.pixelSize: 14
                }
            }
        }
    }
}
