import QtQuick
import Quellory.Ui.Controls

// A title edited in place. Enter saves, Escape restores `initialText` and cancels, and leaving the
// field (focus loss or a press elsewhere) does what `outside` says: "save", "revert" or "ignore".
// One save or revert per edit: the unfocus that follows a save does not save again. The field owns
// neither the text nor the item: `submitted` asks the caller to read `text` and save it.
TextInput {
    id: root

    property string initialText: ""
    property alias outside: edit.outside
    // 0: unlimited (the field grows); 1: a single line.
    property int maxLines: 1

    signal submitted()
    signal cancelled()

    function unfocusLater() {
        unfocusAfterFrame.restart()
    }

    // After the frame, while the field still exists: a caller that hides it on save must not leave
    // it holding the focus, or the next edit would start without a gain of focus.
    Timer {
        id: unfocusAfterFrame

        interval: 0
        onTriggered: root.focus = false
    }

    wrapMode: root.maxLines === 1 ? TextInput.NoWrap : TextInput.Wrap
    selectByMouse: true
    Accessible.role: Accessible.EditableText

    onAccepted: edit.save()
    Keys.onEscapePressed: edit.revert()
    onActiveFocusChanged: root.activeFocus ? edit.focusGained() : edit.applyOutside()

    InlineRenameState {
        id: edit

        onSaveRequested: {
            root.unfocusLater()
            root.submitted()
        }
        onRevertRequested: {
            root.text = root.initialText
            root.unfocusLater()
            root.cancelled()
        }
    }

    // With "ignore" no outside handler is installed at all.
    OutsideClickWatcher {
        item: root
        active: root.activeFocus && edit.watchesOutside
        onClickedOutside: edit.applyOutside()
    }
}
