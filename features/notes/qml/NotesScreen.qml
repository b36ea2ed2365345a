pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Notes.Row
import Quellory.Tasks.DaySections
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The notes list ("/notes"): the header with the count, the search field with "Save as filter" and
// the sort, the filter bar's chips, "Add note", then the pinned notes and the others, or the empty
// state. The Journal tab lists the journal's entries. While the notes load the rows are
// placeholders; a failed load offers Retry. In selection mode (a row menu's "Select", or a Ctrl or
// Shift click) a click picks a note and the bar along the bottom acts on the picked notes. Outside it
// a row is dragged by its grip (or moved by Alt+Up and Alt+Down) within its group, swiped to pin or
// archive, and deleted by Delete; pulling the list down refreshes everything.
PageScaffold {
    id: root

    scrollView: notesList

    required property NotesScreenModel screen
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested

    readonly property bool journal: root.screen.tab === "journal"
    readonly property real contentWidth: Math.min(760, root.width - 32)

    component Chip: Pressable {
        id: chip

        property bool selected: false
        property bool bold: false
        property string caption
        property string dotColor
        property int icon: 0
        // Room at the end for a trailing control laid over the chip.
        property real trailingRoom: 0

        theme: root.theme
        width: chipRow.implicitWidth + 24 + chip.trailingRoom
        height: 30
        borderRadius: 16
        hoverColor: root.theme.surfaceSunken
        Accessible.checkable: true
        Accessible.checked: chip.selected

        Rectangle {
            width: chip.width
            height: chip.height
            radius: 16
            color: chip.selected ? root.theme.accentTint : "transparent"
            border.width: 1
            border.color: chip.selected ? root.theme.inkSecondary : root.theme.border
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        Row {
            id: chipRow

            x: 12
            y: (chip.height - chipRow.implicitHeight) / 2
            spacing: 5

            Text {
                visible: chip.icon !== 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.theme.iconText(chip.icon)
                textFormat: Text.PlainText
                color: chip.selected ? root.theme.ink : root.theme.inkSecondary
                font.family: root.theme.iconFontFamily
                font.pixelSize: 14
            }
            Rectangle {
                visible: chip.icon === 0 && chip.dotColor.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: chip.dotColor.length > 0 ? chip.dotColor : "transparent"
                opacity: chip.selected ? 1 : 0.5
            }
            Text {
                text: chip.caption
                textFormat: Text.PlainText
                color: chip.selected ? root.theme.ink : root.theme.inkSecondary
                font: root.theme.textFont("caption", { weight: chip.selected || chip.bold ? Font.Bold : Font.Medium,
                                                       letterSpacing: 0.2 })
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "notesHeader"
        width: parent.width
        theme: root.theme
        title: "Notes"
        subtitle: !root.journal && root.screen.loadState === "loaded" ? root.screen.subtitle : ""
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        // The tabs between the notes and the journal's entries.
        actions: Component {
            Row {
                spacing: 16

                Chip {
                    objectName: "notesTab"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Notes"
                    caption: "Notes"
                    selected: !root.journal
                    onActivated: root.screen.tab = "notes"
                }
                Chip {
                    objectName: "journalTab"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Journal"
                    caption: "Journal"
                    selected: root.journal
                    onActivated: root.screen.tab = "journal"
                }
            }
        }
    }

    Column {
        id: page

        x: (root.width - root.contentWidth) / 2
        y: header.height + 12
        width: root.contentWidth
        spacing: 12

        // The search field, then "Save as filter" (only for a narrowed list) and the sort.
        Row {
            visible: !root.journal
            width: page.width
            spacing: 8

            SearchField {
                id: searchField

                objectName: "notesSearchField"
                activeFocusOnTab: true
                theme: root.theme
                width: page.width - (saveAsFilter.visible ? saveAsFilter.width + 8 : 0) - sortButton.width - 8
                hint: "Search notes…"
                text: root.screen.searchText
                inputName: "notesSearchInput"
                handlesEscape: true
                onEdited: text => root.screen.searchText = text
                onEscaped: {
                    if (searchField.text.length > 0)
                        searchField.clear()
                    else
                        notesList.forceActiveFocus()
                }
            }
            AppIconButton {
                id: saveAsFilter

                objectName: "notesSaveAsFilter"
                visible: !root.screen.plainFilter
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                accessibilityLabel: "Save as filter"
                tooltip: "Save as filter"
                glyph: root.theme.iconText(0xEEE0)
                glyphColor: root.theme.inkMuted
                onClicked: root.screen.saveAsFilter()
            }
            Pressable {
                id: sortButton

                objectName: "notesSortButton"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                label: "Sort notes: " + root.screen.sortLabel
                tooltip: "Sort notes"
                width: sortCaption.implicitWidth + 24
                height: 32
                borderRadius: 8
                hoverColor: root.theme.surfaceSunken
                onActivated: sortMenu.visible = !sortMenu.visible

                Text {
                    id: sortCaption

                    text: root.screen.sortLabel
                    textFormat: Text.PlainText
                    color: root.screen.sortChanged ? root.theme.accent : root.theme.inkSecondary
                    font: root.theme.textFont("caption", { weight: Font.Medium })
                }
            }
        }

        // The filter bar: the chips scroll sideways (a vertical wheel turn too); the dot marks a
        // narrowed list.
        Item {
            id: filterBar

            objectName: "notesFilterBar"
            visible: !root.journal
            width: page.width
            height: Math.max(36, root.theme.rowHeight)

            Flickable {
                id: chipScroller

                width: filterBar.width - (activeDot.visible ? 10 : 0)
                height: filterBar.height
                contentWidth: chips.implicitWidth
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                WheelHandler {
                    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                    enabled: chipScroller.contentWidth > chipScroller.width
                    onWheel: event => {
                        const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                        if (delta === 0)
                            return
                        chipScroller.contentX = Math.max(0, Math.min(chipScroller.contentWidth - chipScroller.width,
                                                                      chipScroller.contentX - delta / 2))
                    }
                }

                Row {
                    id: chips

                    y: (filterBar.height - 30) / 2
                    spacing: 6

                    Repeater {
                        model: root.screen.chips

                        Item {
                            id: chipSlot

                            required property var filterChip

                            width: chip.width
                            height: 30

                            Chip {
                                id: chip

                                objectName: "notesChip_" + chipSlot.filterChip.key
                                label: chipSlot.filterChip.accessibleName
                                caption: chipSlot.filterChip.text
                                selected: chipSlot.filterChip.selected
                                bold: chipSlot.filterChip.bold
                                dotColor: chipSlot.filterChip.color
                                icon: chipSlot.filterChip.icon
                                enabled: chipSlot.filterChip.tappable
                                trailingRoom: clearButton.count > 0 ? 18 : 0
                                onActivated: root.screen.chooseChip(chipSlot.filterChip.key)
                            }
                            // Made for the custom filter's chip alone: the bar holds a chip for every
                            // area and project with notes, hundreds in a large account.
                            Repeater {
                                id: clearButton

                                model: chipSlot.filterChip.key === "custom" ? 1 : 0

                                delegate: Pressable {
                                    objectName: "notesClearFilter"
                                    x: chip.width - 30
                                    y: 1
                                    width: 28
                                    height: 28
                                    theme: root.theme
                                    label: "Clear filter"
                                    tooltip: "Clear filter"
                                    borderRadius: 14
                                    hoverColor: root.theme.surfaceSunken
                                    onActivated: root.screen.clearFilter()

                                    Text {
                                        width: 28
                                        height: 28
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        text: root.theme.iconText(0xE16A)
                                        textFormat: Text.PlainText
                                        color: root.theme.inkSecondary
                                        font.family: root.theme.iconFontFamily
                                        font.pixelSize: 14
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                id: activeDot

                objectName: "notesActiveFilterDot"
                visible: !root.screen.plainFilter
                x: Math.min(chips.implicitWidth, chipScroller.width) + 4
                y: (filterBar.height - 6) / 2
                width: 6
                height: 6
                radius: 3
                color: root.theme.accent
            }
        }

        // Today's note, while no search is typed.
        TodayNoteCard {
            objectName: "notesTodayNote"
            x: -20
            width: page.width + 40
            visible: !root.journal && root.screen.searchText === "" && root.screen.todayNote.listed
            card: root.screen.todayNote
            theme: root.theme
            // Where the side panel is docked it opens even before the note exists; the width
            // re-reads the docking as the window resizes.
            opens: root.screen.todayNote.hasNote || (root.width >= 0 && root.screen.todayNoteOpens())
            onOpened: root.screen.openTodayNote()
        }

        // "Add note": muted until hovered, then in the accent colour.
        Pressable {
            id: addNote

            objectName: "notesAddNote"
            visible: !root.journal && root.screen.loadState === "loaded" && root.screen.showAddNote
            width: page.width
            height: 44
            theme: root.theme
            label: "Add note"
            borderRadius: 8
            hoverColor: "transparent"
            onActivated: root.screen.addNote()

            // The pressable centres its content box: a box of its own size keeps the row at the start.
            Item {
                width: addNote.width
                height: addNote.height

                Row {
                    x: 16
                    y: (addNote.height - height) / 2
                    spacing: 12

                    Rectangle {
                        width: 22
                        height: 22
                        radius: 6
                        color: addNote.hovered ? Qt.alpha(root.theme.primary, 0.1) : "transparent"
                        Behavior on color { ColorAnimation { duration: 150 } }

                        Text {
                            anchors.centerIn: parent
                            text: root.theme.iconText(0xE145)
                            textFormat: Text.PlainText
                            color: addNote.hovered ? root.theme.primary : Qt.alpha(root.theme.inkMuted, 0.6)
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Add note"
                        textFormat: Text.PlainText
                        color: addNote.hovered ? root.theme.primary : Qt.alpha(root.theme.inkMuted, 0.6)
                        font: root.theme.textFont("bodyMedium", { letterSpacing: 0.25 })
                    }
                }
            }
        }
    }

    // The sort menu under its button.
    Rectangle {
        id: sortMenu

        objectName: "notesSortMenu"
        visible: false
        z: 10
        x: page.x + page.width - width
        y: page.y + 44
        width: 240
        height: sortChoices.height + 8
        radius: 10
        color: root.theme.surfaceRaised
        border.color: root.theme.border

        Column {
            id: sortChoices

            y: 4
            Repeater {
                model: root.screen.sortChoices

                CheckedMenuRow {
                    required property var modelData

                    objectName: "notesSort_" + modelData.name
                    theme: root.theme
                    rowWidth: 240
                    value: modelData.name
                    text: modelData.label + " · " + modelData.description
                    selected: root.screen.sortName === modelData.name
                    onChosen: name => {
                        root.screen.chooseSort(name)
                        sortMenu.visible = false
                    }
                }
            }
        }
    }

    // While the notes load: five placeholder rows.
    Column {
        objectName: "notesLoading"
        visible: !root.journal && root.screen.loadState === "loading"
        x: page.x
        y: page.y + page.height + 12
        width: page.width
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading notes"

        Repeater {
            model: 5

            NoteRowSkeleton {
                width: page.width
                theme: root.theme
            }
        }
    }

    Column {
        objectName: "notesFailed"
        visible: !root.journal && root.screen.loadState === "failed"
        x: page.x
        y: page.y + page.height + 48
        width: page.width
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
        CompactButton {
            objectName: "notesRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            accessibilityLabel: "Retry"
            padding: 9

            Text {
                text: "Retry"
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
            onClicked: root.screen.retry()
        }
    }

    // Rows made after the list was drawn are tabbed where they show.

    TabOrderByLayout {

        container: notesList.contentItem

    }


    ListView {
        id: notesList

        objectName: "notesList"
        visible: root.journal || root.screen.loadState === "loaded"
        x: page.x
        y: page.y + page.height + 8
        width: page.width
        height: root.height - notesList.y - (selectionBar.visible ? selectionBar.height : 0)
        clip: true
        spacing: 0
        bottomMargin: 80
        activeFocusOnTab: false
        keyNavigationEnabled: false
        model: root.journal ? root.screen.journalRows : root.screen.rows
        // The first rows enter one after another; later ones, and rows scrolled into view, at once.
        delegate: SlideUpEntrance {
            id: slot

            required property var row
            required property int index
            readonly property int entranceDelay: root.journal ? ControlIcons.entranceDelay(slot.index)
                                                              : slot.row.entranceDelay
            readonly property string header: root.journal ? "" : (slot.row.header ?? "")
            readonly property Item noteRowItem: noteRow

            objectName: "noteEntrance_" + slot.row.id
            theme: root.theme
            width: notesList.width
            height: slotColumn.height
            animate: slot.entranceDelay >= 0 && !notesList.moving
            delay: Math.max(0, slot.entranceDelay)

            Column {
                id: slotColumn

                width: slot.width

                // "Pinned" (with a pin) over the pinned notes, "Notes" over the others after them.
                Row {
                    visible: slot.header.length > 0
                    objectName: "notesSection_" + slot.header
                    height: 32
                    spacing: 6

                    Text {
                        visible: slot.header === "Pinned"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.theme.iconText(0xE4F4)
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 14
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: slot.header
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("sectionCaps")
                    }
                }
                // Outside selection mode: the grip at the left while hovered, the drop slots over
                // the row while a note is dragged, and the swipes (pin or unpin to the right,
                // archive to the left). The dragged row's place closes up until the drag ends.
                Item {
                    id: rowBox

                    objectName: "noteRowSlot_" + slot.row.id
                    readonly property bool reorders: !root.journal && !root.screen.selection.selecting
                    readonly property bool dragged: rowBox.reorders && root.screen.drag.draggedId === slot.row.id

                    width: slot.width
                    height: rowBox.dragged ? 0 : noteRow.height
                    clip: true

                    HoverHandler {
                        id: rowHover
                    }
                    SwipeActions {
                        id: swipe

                        objectName: "noteSwipe_" + slot.row.id
                        width: slot.width
                        height: noteRow.height
                        theme: root.theme
                        pointerSwipes: true
                        // The row's menu has Pin and Archive for the keys and a screen reader.
                        announcesActions: false
                        enabled: rowBox.reorders && root.screen.hasNoteSwipe()
                        leadingAction: ({ icon: 0xF10D, color: root.theme.tertiary,
                                          label: slot.row.pinned ? "Unpin" : "Pin" })
                        trailingAction: ({ icon: 0xEE82, color: root.theme.warning, label: "Archive" })
                        onLeadingActivated: root.screen.swipeNote(slot.row.id, "pin")
                        onTrailingActivated: root.screen.swipeNote(slot.row.id, "archive")
                        onConfirmTick: root.screen.noteSwipeFeedback(true)
                        onSwipeFeedback: root.screen.noteSwipeFeedback(false)

                        // The row slides over the actions on the page's own colour.
                        Rectangle {
                            width: slot.width
                            height: noteRow.height
                            color: swipe.shownOffset !== 0 ? root.theme.background : "transparent"
                        }
                        NoteRow {
                            id: noteRow

                            theme: root.theme
                            width: slot.width
                            noteId: slot.row.id
                            title: slot.row.title
                            titleMarkup: slot.row.titleMarkup
                            titleParts: slot.row.titleParts
                            preview: slot.row.preview
                            metaText: root.journal ? slot.row.dateText : slot.row.metaText
                            location: root.journal ? "" : slot.row.location
                            locationColor: root.journal ? "" : slot.row.locationColor
                            pending: !root.journal && slot.row.pending
                            pinned: slot.row.pinned
                            accessibleName: root.journal ? "" : slot.row.accessibleName
                            handleGap: rowBox.reorders
                            hasMenu: root.screen.hasNoteMenu()
                            selectionMode: root.screen.selection.selecting
                            selected: root.screen.selection.revision >= 0 && root.screen.selection.isSelected(slot.row.id)
                            onOpened: root.screen.openNote(noteRow.noteId)
                            onSelectClicked: modifiers => root.screen.selection.clickNote(noteRow.noteId, modifiers)
                            onLongPressed: root.screen.selection.selectNote(noteRow.noteId)
                            onMenuRequested: anchor => root.screen.openNoteMenu(noteRow.noteId, anchor)
                            onMentionActivated: index => root.screen.openTitleMention(noteRow.noteId, index)
                            onDeleteRequested: {
                                if (root.journal || noteRow.selectionMode)
                                    return
                                focusKeeper.keepNear(slot.index)
                                root.screen.deleteNote(noteRow.noteId)
                            }
                            onActiveFocusChanged: focusKeeper.rowFocused(noteRow.noteId, noteRow.activeFocus)
                            onMoveUpRequested: root.moveRow(noteRow.noteId, -1)
                            onMoveDownRequested: root.moveRow(noteRow.noteId, 1)
                        }
                    }
                    TaskDragHandle {
                        x: 6
                        y: 10
                        width: 20
                        height: 28
                        visible: rowBox.reorders
                        drag: root.screen.drag
                        theme: root.theme
                        taskId: slot.row.id
                        title: slot.row.title
                        rowItem: noteRow
                        shown: rowHover.hovered
                        onPointerMoved: at => autoScroll.pointerAt(at)
                    }
                    TaskDropSlots {
                        width: slot.width
                        height: noteRow.height
                        drag: root.screen.drag
                        theme: root.theme
                        active: rowBox.reorders && !rowBox.dragged
                        listKey: root.journal ? "" : slot.row.group
                        listIndex: root.journal ? 0 : slot.row.groupIndex
                    }
                }
            }
        }

        // No notes: the title for the filter, the plain list's subtitle, and its one action.
        Column {
            objectName: "notesEmpty"
            visible: notesList.count === 0
            y: 48
            width: notesList.width
            spacing: 10

            Text {
                objectName: "notesEmptyTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.journal ? root.screen.emptyText : root.screen.emptyTitle
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleMedium")
            }
            Text {
                objectName: "notesEmptySubtitle"
                visible: !root.journal && root.screen.emptySubtitle.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.screen.emptySubtitle
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }
            ThemedButton {
                objectName: "notesEmptyAction"
                visible: !root.journal
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                kind: root.screen.emptyAction === "add" ? "filled" : "outlined"
                tone: root.screen.emptyAction === "add" ? "plain" : "secondary"
                glyph: root.theme.iconText(root.screen.emptyAction === "add" ? 0xE047
                                           : root.screen.emptyAction === "clearSearch" ? 0xE568 : 0xE280)
                text: root.screen.emptyActionLabel
                onClicked: root.screen.runEmptyAction()
            }
        }
    }

    // Pull to refresh over the notes.
    AppRefreshIndicator {
        id: refresher

        objectName: "notesRefresh"
        visible: !root.journal
        x: notesList.x
        y: notesList.y
        width: notesList.width
        theme: root.theme
        flickable: notesList
        onRefreshRequested: root.screen.refresh()
    }
    Connections {
        target: root.screen

        function onRefreshFinished() {
            refresher.finishRefresh()
        }
        // A row that went takes its delegate and the focus with it; a moved one keeps the focus in view.
        function onRowsRearranged() {
            focusKeeper.rowsRemade()
        }
    }
    DragAutoScroll {
        id: autoScroll

        target: notesList
        active: root.screen.drag.dragging
    }

    RowFocusKeeper {
        id: focusKeeper

        view: notesList
        rows: root.journal ? root.screen.journalRows : root.screen.rows
    }
    function moveRow(noteId: string, step: int) {
        if (!root.screen.drag.canMove(noteId, step))
            return
        focusKeeper.keep(noteId)
        root.screen.drag.move(noteId, step)
    }

    // Selection mode: the bar across the bottom, Escape leaves, Ctrl+A selects every shown note.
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
        enabled: root.visible && root.screen.selection.selecting
                 && !(root.Window.activeFocusItem instanceof TextInput || root.Window.activeFocusItem instanceof TextEdit)
        onActivated: root.screen.selection.selectAll()
    }
    // Ctrl+F: the search field, its text selected.
    Shortcut {
        sequence: "Ctrl+F"
        enabled: root.visible && !root.journal
        onActivated: {
            searchField.focusField()
            const input = root.Window.activeFocusItem
            if (input instanceof TextInput)
                input.selectAll()
        }
    }
}
