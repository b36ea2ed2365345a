import QtQuick
import Quellory.Notes

// The journal: its entries by day, newest day first, each day's daily note first; New entry, Jump to
// a date (a spinner while the day's note is looked up), and "Write today's entry" while empty.
NoteListPage {
    id: root

    required property JournalScreenModel journal

    screen: root.journal as NoteListScreenBase
    title: "Journal"
    loadingWhat: "journal"
    pending: root.journal.areaPending
    subtitle: root.journal.countText
    journalActions: true
    busy: root.journal.busy
    emptyTitle: "No entries yet"
    emptyText: "Your daily notes gather here, newest day first."
    emptyActionText: "Write today's entry"
    onEmptyActionTriggered: root.journal.writeToday()
    onNewEntryRequested: root.journal.newEntry()
    onJumpRequested: root.journal.jumpToDate()
}
