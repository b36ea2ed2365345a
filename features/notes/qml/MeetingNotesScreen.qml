pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Ui.Theme

// The meeting notes, newest created first: the notes made from calendar events and those marked as
// meeting notes from their menu.
NoteListPage {
    id: root

    required property MeetingNotesScreenModel meetingNotes

    screen: root.meetingNotes
    title: "Meeting Notes"
    loadingWhat: "meeting notes"
    emptyTitle: "No meeting notes yet"
    emptyText: "Notes made from a calendar event show up here, and so does any note you mark as a meeting note from its menu."
    headerExtras: Text {
        objectName: "meetingNotesSubtitle"
        text: root.meetingNotes.subtitle
        textFormat: Text.PlainText
        color: root.theme.inkSecondary
        font: root.theme.textFont("bodyMedium")
    }
}
