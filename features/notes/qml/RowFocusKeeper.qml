import QtQuick

// Keeps the keyboard on a list's note rows while the rows are made again or rearranged: a moved row
// keeps the focus, a deleted one hands it to the row after it, else the one before, and the row that
// had it when the rows were remade for any other reason (a sync) keeps it. The list's delegates
// expose their row as `noteRowItem`.
Item {
    id: keeper

    required property ListView view
    // The rows the list shows, each with an "id"; or a keyed model of note rows, keyed by note id.
    required property var rows
    readonly property bool keyed: typeof keeper.rows.rowOf === "function"

    property string refocusId
    property string refocusFallbackId
    // The row the focus was last on.
    property string focusedId

    visible: false

    // A row's focus changed.
    function rowFocused(noteId: string, focused: bool) {
        if (focused)
            keeper.focusedId = noteId
    }
    function keep(noteId: string) {
        keeper.refocusId = noteId
        keeper.refocusFallbackId = ""
        refocusWindow.restart()
    }
    // Whether a row is a note's (a journal's day and month headers are not).
    function isNoteRow(row: var): bool {
        return row.kind === undefined || row.kind === "entry"
    }
    function rowCount(): int {
        return keeper.keyed ? keeper.rows.count : keeper.rows.length
    }
    // The note of row `index`; empty for a row of another kind.
    function noteIdAt(index: int): string {
        if (keeper.keyed)
            return keeper.rows.keyAt(index)
        const row = keeper.rows[index]
        return keeper.isNoteRow(row) ? row.id : ""
    }
    function rowOf(noteId: string): int {
        return keeper.keyed ? keeper.rows.rowOf(noteId) : keeper.rows.findIndex(row => row.id === noteId)
    }
    // Row `index` goes: the nearest note rows after and before it.
    function keepNear(index: int) {
        const count = keeper.rowCount()
        let after = index + 1
        while (after < count && keeper.noteIdAt(after) === "")
            ++after
        let before = index - 1
        while (before >= 0 && keeper.noteIdAt(before) === "")
            --before
        keeper.refocusId = after < count ? keeper.noteIdAt(after) : ""
        keeper.refocusFallbackId = before >= 0 ? keeper.noteIdAt(before) : ""
        refocusWindow.restart()
    }
    // The rows are being made again.
    function rowsRemade() {
        refocusSoon.restart()
    }
    function restore() {
        // Without a move or a delete, only a focus that stayed in the list (its row went) comes back.
        const wanted = keeper.refocusId !== "" || keeper.refocusFallbackId !== ""
                ? [keeper.refocusId, keeper.refocusFallbackId]
                : (keeper.view.activeFocus ? [keeper.focusedId] : [])
        for (const id of wanted) {
            const at = id === "" ? -1 : keeper.rowOf(id)
            if (at < 0)
                continue
            keeper.view.positionViewAtIndex(at, ListView.Contain)
            const item = keeper.view.itemAtIndex(at)
            const row = item ? item.noteRowItem : null
            if (row && !row.activeFocus)
                row.forceActiveFocus()
            return
        }
    }

    // Once the new rows are made.
    Timer {
        id: refocusSoon

        interval: 0
        onTriggered: keeper.restore()
    }
    // Changes that follow soon after (the service's answer) make the rows again too.
    Timer {
        id: refocusWindow

        interval: 2000
        onTriggered: {
            keeper.refocusId = ""
            keeper.refocusFallbackId = ""
        }
    }
}
