pragma ComponentBehavior: Bound
import QtQuick
import Quellory.Notes
import Quellory.Notes.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The frame of a note list screen, at most 720 wide: while the notes load (or `pending`) the title
// over placeholder rows that appear after 150 ms; a failed load with Retry; otherwise the header,
// then the rows (month and day headers, notes) or the empty state, with pull to refresh and the
// selection bar.
PageScaffold {
    id: root

    scrollView: list

    required property NoteListScreenBase screen
    property string title
    // What the placeholder says it is loading ("journal").
    property string loadingWhat
    property bool pending: false
    property string emptyTitle
    property string emptyText
    // The empty state's button; none when empty.
    property string emptyActionText
    // Under the title: the count line ("3 entries", "2 notes").
    property string subtitle
    // The journal's New entry and Jump to a date; `busy` shows the spinner in place of the latter.
    property bool journalActions: false
    property bool busy: false

    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested
    signal emptyActionTriggered
    signal newEntryRequested
    signal jumpRequested

    readonly property bool loading: root.screen.loadState === "loading" || (root.screen.loadState === "loaded" && root.pending)
    readonly property real contentWidth: Math.min(720, root.width - 32)

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Column {
        id: placeholder

        objectName: "noteListLoading"
        visible: root.loading
        x: (root.width - root.contentWidth) / 2
        y: header.height + 24
        width: root.contentWidth
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading " + root.loadingWhat

        Repeater {
            model: 5

            Rectangle {
                id: skeletonRow

                required property int index

                objectName: "noteRowSkeleton" + skeletonRow.index
                visible: shownLater.shown
                width: placeholder.width
                height: 52
                radius: 8
                color: root.theme.hoverOverlay
            }
        }
        Timer {
            id: shownLater

            property bool shown: false

            interval: 150
            running: root.loading
            onRunningChanged: if (!running)
                shownLater.shown = false
            onTriggered: shownLater.shown = true
        }
    }

    Column {
        objectName: "noteListFailed"
        visible: root.screen.loadState === "failed"
        anchors.centerIn: parent
        width: Math.min(420, root.width - 32)
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Couldn't load your notes"
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.failureText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        Pressable {
            objectName: "noteListRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            label: "Retry"
            width: retryText.implicitWidth + 32
            height: 36
            borderRadius: 18
            hoverColor: root.theme.surfaceSunken
            onActivated: root.screen.retry()

            Text {
                id: retryText

                text: "Retry"
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
    }

    PageHeader {
        id: header

        objectName: "noteListHeader"
        width: parent.width
        theme: root.theme
        title: root.title
        subtitle: list.visible ? root.subtitle : ""
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        actions: root.journalActions && list.visible ? journalButtons : null
    }

    // New entry and Jump to a date.
    Component {
        id: journalButtons

        Row {
            spacing: 4

            AppIconButton {
                objectName: "journalNewEntry"
                theme: root.theme
                accessibilityLabel: "New entry"
                tooltip: "New entry"
                // add
                glyph: String.fromCodePoint(0xE145)
                onClicked: root.newEntryRequested()
            }
            Item {
                width: jumpButton.width
                height: jumpButton.height

                AppIconButton {
                    id: jumpButton

                    objectName: "journalJumpToDate"
                    theme: root.theme
                    enabled: !root.busy
                    accessibilityLabel: "Jump to a date"
                    tooltip: "Jump to a date"
                    // calendar_month; the spinner stands in its place while busy
                    glyph: root.busy ? "" : String.fromCodePoint(0xEBCC)
                    onClicked: root.jumpRequested()
                }
                AppSpinner {
                    objectName: "journalJumpSpinner"
                    visible: root.busy
                    anchors.centerIn: parent
                    theme: root.theme
                    size: 16
                }
            }
        }
    }

    // Rows made after the list was drawn are tabbed where they show.

    TabOrderByLayout {

        container: list.contentItem

    }


    ListView {
        id: list

        objectName: "noteListRows"
        visible: root.screen.loadState === "loaded" && !root.pending
        x: (root.width - root.contentWidth) / 2
        y: header.height + 8
        width: root.contentWidth
        height: root.height - list.y - (selectionBar.visible ? selectionBar.height : 0)
        clip: true
        model: root.screen.rows
        bottomMargin: 80
        Column {
            id: emptyState

            objectName: "noteListEmpty"
            visible: list.count === 0
            y: 48
            width: list.width
            spacing: 10

            Text {
                objectName: "noteListEmptyTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.emptyTitle
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleMedium")
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.emptyText
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }
            ThemedButton {
                objectName: "noteListEmptyAction"
                visible: root.emptyActionText.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                kind: "filled"
                text: root.emptyActionText
                onClicked: root.emptyActionTriggered()
            }
        }
        // Every row carries every key (a header row an empty note's, a note row an empty header's),
        // so both parts bind whichever the row is.
        delegate: Item {
            id: slot

            required property var modelData
            required property int index
            readonly property bool entry: slot.modelData.kind === "entry"
            readonly property Item noteRowItem: slot.entry ? noteRow : null

            width: list.width
            height: slot.entry ? entrance.height : headerLine.implicitHeight

            Text {
                id: headerLine

                objectName: slot.modelData.kind === "month" ? "journalMonthHeader" : "journalDayHeader"
                visible: !slot.entry
                width: slot.width
                topPadding: slot.modelData.kind === "month" ? (slot.modelData.first ? 4 : 20) : 10
                bottomPadding: 4
                text: slot.modelData.text
                textFormat: Text.PlainText
                color: slot.modelData.kind === "month" ? root.theme.inkTertiary : root.theme.inkSecondary
                font: root.theme.textFont(slot.modelData.kind === "month" ? "caption" : "labelLarge")
            }
            SlideUpEntrance {
                id: entrance

                visible: slot.entry
                objectName: "noteEntrance_" + slot.modelData.id
                theme: root.theme
                width: slot.width
                height: noteRow.height
                animate: slot.entry && !list.moving
                delay: slot.modelData.delay

                NoteRow {
                    id: noteRow

                    objectName: slot.entry ? "noteRow_" + slot.modelData.id : "journalHeaderSpacer"
                    theme: root.theme
                    width: slot.width
                    noteId: slot.modelData.id
                    title: slot.modelData.title
                    titleMarkup: slot.modelData.titleMarkup
                    titleParts: slot.modelData.titleParts
                    preview: slot.modelData.preview
                    metaText: slot.modelData.dateText
                    pinned: slot.modelData.pinned
                    compact: slot.modelData.compact
                    hasMenu: root.screen.hasNoteMenu()
                    selectionMode: root.screen.selection.selecting
                    selected: root.screen.selection.revision >= 0 && root.screen.selection.isSelected(slot.modelData.id)
                    onOpened: root.screen.openNote(noteRow.noteId)
                    onSelectClicked: modifiers => root.screen.selection.clickNote(noteRow.noteId, modifiers)
                    onLongPressed: root.screen.selection.selectNote(noteRow.noteId)
                    onMenuRequested: anchor => root.screen.openNoteMenu(noteRow.noteId, anchor)
                    onMentionActivated: index => root.screen.openTitleMention(noteRow.noteId, index)
                    onActiveFocusChanged: focusKeeper.rowFocused(noteRow.noteId, noteRow.activeFocus)
                    onDeleteRequested: {
                        if (noteRow.selectionMode || !slot.entry)
                            return
                        focusKeeper.keepNear(slot.index)
                        root.screen.deleteNote(noteRow.noteId)
                    }
                }
            }
        }
    }

    AppRefreshIndicator {
        id: refresher

        objectName: "noteListRefresh"
        x: list.x
        y: list.y
        width: list.width
        theme: root.theme
        flickable: list
        onRefreshRequested: root.screen.refresh()
    }
    RowFocusKeeper {
        id: focusKeeper

        view: list
        rows: root.screen.rows
    }
    Connections {
        target: root.screen

        function onRefreshFinished() {
            refresher.finishRefresh();
        }
        // The rows are made again for every change: the focus goes back to the row it was on.
        function onChanged() {
            focusKeeper.rowsRemade();
        }
    }

    MultiSelectBar {
        id: selectionBar

        objectName: "multiSelectBar"
        visible: root.screen.selection.selecting
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        selection: root.screen.selection
        theme: root.theme
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.screen.selection.selecting
        onActivated: root.screen.selection.exit()
    }
    Shortcut {
        sequence: "Ctrl+A"
        enabled: root.visible && root.screen.selection.selecting && !(root.Window.activeFocusItem instanceof TextInput || root.Window.activeFocusItem instanceof TextEdit)
        onActivated: root.screen.selection.selectAll()
    }
}
