import QtQuick
import Quellory.Tasks.Tokens
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A plain-text field that paints its mention tokens and its highlighted phrases into its own
// document, so the text stays editable while they show. The composer's title and description use it.
//
// The inline trigger popups ("#", "/", ">", "!") hook in through `keyRelay` and `triggerPopup`: the
// relay is asked first on every key press, so the field keeps the focus while a popup is open; the
// popup component is made over the field with its `field` property set to this item and can read
// `editor` (text, cursorPosition, cursorRectangle) to place itself.
FocusScope {
    id: field

    required property WindowTheme theme
    // The text the field starts with; later edits are reported through `edited`.
    property string initialText: ""
    property string placeholder: ""
    // [{id, kind, name, trigger, start, end}]
    property var tokens: []
    // [{start, end, color}]
    property var highlightRanges: []
    property font textFont: field.theme.textFont("bodyMedium")
    property color textColor: field.theme.ink
    // Enter adds a line break (only with Ctrl or Cmd does it submit).
    property bool multiLine: false
    property real minimumHeight: 0
    // Relays the keys to an open popup: handleKey(event) takes them, `open` says whether one is open.
    property var keyRelay: null
    // Backspace at a caret: a function of the caret that takes a whole mention before it and answers
    // whether it did; none: the key deletes one character.
    property var takesTokenBefore: null
    // What a screen reader calls the field: its placeholder unless told otherwise.
    property string accessibleName: field.placeholder
    property Component triggerPopup: null
    readonly property alias editor: edit
    // The painter of the field's document; an owner that repaints it itself leaves `tokens` and
    // `highlightRanges` unset.
    readonly property alias painter: painter
    readonly property alias text: edit.text

    // The text or the selection changed.
    signal edited(string text, int selectionStart, int selectionEnd)
    // A tap on the text at `position` (a UTF-16 index).
    signal tapped(int position)
    // Enter: with its modifiers (Shift, Ctrl, Meta).
    signal enterPressed(int modifiers)

    implicitHeight: Math.max(edit.implicitHeight, field.minimumHeight)

    // What was last reported: repainting the document notifies a change of its contents, which
    // is not an edit. A change noticed while one is being reported (the repaint settles the caret)
    // is reported after it, not inside it.
    property string reportedText: ""
    property int reportedStart: -1
    property int reportedEnd: -1
    property bool reporting: false
    property bool reportPending: false
    // Nothing is reported before the field holds its initial text: a repaint of the still empty
    // document would report it empty and wipe a restored draft's text.
    property bool started: false

    function report() {
        if (!field.started)
            return
        if (field.reporting) {
            field.reportPending = true
            return
        }
        field.reporting = true
        do {
            field.reportPending = false
            if (edit.text !== field.reportedText || edit.selectionStart !== field.reportedStart
                    || edit.selectionEnd !== field.reportedEnd) {
                field.reportedText = edit.text
                field.reportedStart = edit.selectionStart
                field.reportedEnd = edit.selectionEnd
                field.edited(edit.text, edit.selectionStart, edit.selectionEnd)
            }
        } while (field.reportPending)
        field.reporting = false
    }

    TextEdit {
        id: edit

        objectName: "composerTextEdit"
        width: field.width
        height: Math.max(implicitHeight, field.minimumHeight)
        focus: true
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: field.accessibleName
        Accessible.multiLine: field.multiLine
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        persistentSelection: false
        font: field.textFont
        color: field.textColor
        selectionColor: field.theme.selectionFill
        selectedTextColor: field.theme.ink
        Component.onCompleted: {
            edit.text = field.initialText
            field.started = true
            field.report()
        }
        onTextChanged: field.report()
        onSelectionStartChanged: field.report()
        onSelectionEndChanged: field.report()
        onCursorPositionChanged: field.report()

        Keys.priority: Keys.BeforeItem
        // An open popup takes Tab to choose, ahead of the window's moving the focus on.
        Keys.onShortcutOverride: event => {
            if (event.key === Qt.Key_Tab && field.keyRelay && field.keyRelay.open)
                event.accepted = true
        }
        Keys.onPressed: event => {
            if (field.keyRelay && field.keyRelay.handleKey(event)) {
                event.accepted = true
                return
            }
            if (event.key === Qt.Key_Backspace && event.modifiers === Qt.NoModifier && field.takesTokenBefore
                    && edit.selectionStart === edit.selectionEnd && field.takesTokenBefore(edit.cursorPosition)) {
                event.accepted = true
                return
            }
            // Tab goes on to the next control; the text never holds a tab.
            if (FocusSteps.passTab(edit, event.key, event.modifiers)) {
                event.accepted = true
                return
            }
            if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                return
            const submitting = (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0
            if (field.multiLine && !submitting)
                return
            event.accepted = true
            field.enterPressed(event.modifiers)
        }

        TapHandler {
            acceptedButtons: Qt.LeftButton
            grabPermissions: PointerHandler.ApprovesTakeOverByAnything
            onTapped: eventPoint => field.tapped(edit.positionAt(eventPoint.position.x, eventPoint.position.y))
        }

        MentionTextHighlighter {
            id: painter

            document: edit.textDocument
            ink: field.theme.ink
            tokens: field.tokens
            highlightRanges: field.highlightRanges
        }
    }

    Text {
        visible: edit.text.length === 0
        width: field.width
        text: field.placeholder
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: field.textFont
        color: field.theme.inkMuted
    }

    Loader {
        active: field.triggerPopup !== null
        sourceComponent: field.triggerPopup
        onLoaded: if (item && item.hasOwnProperty("field")) item.field = field
    }
}
