import QtQuick
import Quellory.Notes

// The meeting notes, newest created first: the notes made from calendar events and those marked as
// meeting notes from their menu.
NoteListPage {
    id: root

    required property MeetingNotesScreenModel meetingNotes

    screen: root.meetingNotes as NoteListScreenBase
    title: "Meeting Notes"
    loadingWhat: "meeting notes"
    subtitle: root.meetingNotes.subtitle
    emptyTitle: "No meeting notes yet"
    emptyText: "Notes made from a calendar event show up here, and so does any note you mark as a meeting note from its menu."
}
