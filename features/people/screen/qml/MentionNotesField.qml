import QtQuick
import Quellory.People
import Quellory.Tasks.Pickers
import Quellory.Tasks.QuickAdd
import Quellory.Ui.Theme

// A page's notes box: several lines taking "@" mentions. The list opens at the caret while the field
// keeps the keys (Enter or Tab chooses), and one Backspace takes a mention away whole.
Rectangle {
    id: root

    required property WindowTheme theme
    required property MentionNotes notes
    property string placeholder: "Add notes…"
    // The field's object name (window tests find it by that).
    property string fieldName: ""
    readonly property alias field: notesField

    height: notesField.height + 24
    radius: 8
    color: root.theme.surfaceSunken
    border.color: notesField.editor.activeFocus ? root.theme.focusColor : root.theme.border
    border.width: notesField.editor.activeFocus ? 2 : 1

    // While the "@" list is open, its keys go to the list.
    QtObject {
        id: notesKeys

        readonly property bool open: root.notes.triggers.popup !== null

        function handleKey(event: KeyEvent): bool {
            return root.notes.triggers.handleKey(event.key)
        }
    }
    InlineTriggerPopup {
        theme: root.theme
        controller: root.notes.triggers
        field: notesField
    }
    Connections {
        target: root.notes
        // Stored notes loaded, or a mention put in: the field shows the new text.
        function onRewritten(caret: int) {
            notesField.editor.text = root.notes.text
            if (caret >= 0)
                notesField.editor.cursorPosition = caret
        }
    }

    ComposerTitleField {
        id: notesField

        objectName: root.fieldName
        x: 12
        y: 12
        width: parent.width - 24
        theme: root.theme
        multiLine: true
        minimumHeight: 3 * 24
        initialText: root.notes.text
        placeholder: root.placeholder
        accessibleName: "Notes"
        keyRelay: notesKeys
        tokens: root.notes.mentions
        takesTokenBefore: caret => {
            const at = root.notes.removeMentionBefore(caret)
            if (at < 0)
                return false
            notesField.editor.text = root.notes.text
            notesField.editor.cursorPosition = at
            return true
        }
        onEdited: (text, selectionStart, selectionEnd) => root.notes.setText(text, selectionStart, selectionEnd)
    }
}
