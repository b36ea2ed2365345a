pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The journal: its entries by day, newest day first, each day's daily note first; New entry, Jump to
// a date (a spinner while the day's note is looked up), and "Write today's entry" while empty.
NoteListPage {
    id: root

    required property JournalScreenModel journal

    screen: root.journal
    title: "Journal"
    loadingWhat: "journal"
    pending: root.journal.areaPending
    emptyTitle: "No entries yet"
    emptyText: "Your daily notes gather here, newest day first."
    emptyActionText: "Write today's entry"
    onEmptyActionTriggered: root.journal.writeToday()
    headerExtras: Item {
        width: parent ? parent.width : 0
        height: 40

        Text {
            objectName: "journalEntryCount"
            anchors.verticalCenter: parent.verticalCenter
            text: root.journal.countText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            AppIconButton {
                objectName: "journalNewEntry"
                theme: root.theme
                accessibilityLabel: "New entry"
                tooltip: "New entry"
                // add
                glyph: String.fromCodePoint(0xE145)
                onClicked: root.journal.newEntry()
            }
            Item {
                width: jumpButton.width
                height: jumpButton.height

                AppIconButton {
                    id: jumpButton

                    objectName: "journalJumpToDate"
                    theme: root.theme
                    enabled: !root.journal.busy
                    accessibilityLabel: "Jump to a date"
                    tooltip: "Jump to a date"
                    // calendar_month, or the spinner in its place while busy
                    glyph: root.journal.busy ? "" : String.fromCodePoint(0xEBCC)
                    onClicked: root.journal.jumpToDate()
                }
                AppSpinner {
                    objectName: "journalJumpSpinner"
                    visible: root.journal.busy
                    anchors.centerIn: parent
                    theme: root.theme
                    size: 16
                }
            }
        }
    }
}
