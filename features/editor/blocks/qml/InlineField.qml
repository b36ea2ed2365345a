import QtQuick
import QtQuick.Controls.Basic
import Quellory.Editor.Blocks

// The one-line field of an InlineFieldEditor, in place of the text it edits: shown while editing,
// focused when shown, borderless; Enter, Escape and the loss of focus commit.
TextField {
    id: input

    required property InlineFieldEditor field

    visible: input.field.editing
    padding: 0
    background: null
    selectByMouse: true
    onVisibleChanged: {
        if (!input.visible)
            return;
        input.text = input.field.text;
        input.forceActiveFocus();
        input.selectAll();
    }
    onTextEdited: input.field.text = input.text
    onAccepted: input.field.commit()
    // No cancel: Escape ends the edit as a click elsewhere would.
    Keys.onEscapePressed: input.field.commit()
    onActiveFocusChanged: if (!input.activeFocus && input.field.editing) input.field.commit()
}
