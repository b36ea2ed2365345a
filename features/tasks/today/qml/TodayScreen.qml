pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Tasks.DaySections
import Quellory.Notes.Row
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Tasks.Weather
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The Today screen: the page header with the day's progress and its list actions (View options,
// "Add task (Q)"), then the body by the task list's state: placeholder rows while loading, the
// failure with Retry, or the current layout: one lazily built list of group headers, task rows
// (each delegate keyed by its task id through the model), the day sections above them and the
// Habits group after Today, and the status item; the board columns; or the calendar. The options
// button opens the View options panel. Multi-select and drag and drop wrap these later.
PageScaffold {
    id: root

    // After the options panel shows: the keys go into it.
    Timer {
        id: optionsKeysLater
        interval: 0
        onTriggered: if (root.optionsPopover) root.optionsPopover.takeKeys()
    }

    required property TodayScreenModel screen
    // The shell's sidebar is collapsed: the header clears its expand control.
    property bool sidebarCollapsed: false

    // The compact header's Search and Menu.
    signal searchRequested
    signal menuRequested

    maxContentWidth: root.screen.contentMaxWidth < 0 ? Infinity : root.screen.contentMaxWidth
    scrollView: list

    // Only a laid-out page says how wide it is: made or taken down it has no width yet, and taking
    // that for a narrow window would lay the whole list out again for nothing.
    // The value too holds no width of 0: the moment `when` holds, the Binding writes the value it
    // worked out before, while the page had no width yet.
    Binding {
        target: root.screen
        property: "narrowWindow"
        value: root.width > 0 && root.width < 600
        when: root.width > 0
        restoreMode: Binding.RestoreNone
    }

    // "Add task (Q)": Q opens the composer unless the user is typing in a text field.
    Shortcut {
        sequence: "Q"
        enabled: root.visible && root.screen.canAddTask && !root.screen.offersDayJump
                 && !(root.Window.activeFocusItem instanceof TextInput
                                   || root.Window.activeFocusItem instanceof TextEdit)
        onActivated: root.screen.addTask()
    }

    // The View options button now shown: the header makes a new one when it changes its layout.
    property Item optionsAnchor: null
    // The Completed screen's "Jump to a day" button.
    property Item jumpAnchor: null

    function toggleJump() {
        root.jumpMade = true;
        const panel = root.jumpPopover;
        panel.visible = !panel.visible;
        const button = root.jumpAnchor;
        if (!button)
            return;
        // From 40 points left of the button to 40 right of it, 8 below its bottom edge.
        const corner = button.mapToItem(root, -40, button.height + 8);
        panel.x = Math.max(8, Math.min(corner.x, root.width - panel.width - 8));
        panel.y = corner.y;
    }
    // Under the date: today's weather, while the forecast has it.
    readonly property Component weatherLabel: Component {
        Item {
            implicitWidth: weather.implicitWidth
            implicitHeight: weather.implicitHeight + 6

            WeatherSummaryLabel {
                id: weather

                objectName: "todayWeather"
                y: 6
                theme: root.theme
                model: root.screen.weather
            }
        }
    }

    // Opens the View options panel under its button, its end edge on the button's.
    function toggleOptions() {
        root.optionsMade = true;
        root.optionsPopover.visible = !root.optionsPopover.visible;
        root.placeOptions();
        if (root.optionsPopover.visible && root.optionsAnchor && root.optionsAnchor.activeFocus)
            optionsKeysLater.restart();
    }

    function placeOptions() {
        const button = root.optionsAnchor;
        const panel = root.optionsPopover;
        if (!button || !panel)
            return;
        const corner = button.mapToItem(root, button.width, button.height);
        panel.x = Math.max(8, corner.x - panel.width);
        panel.y = corner.y + 6;
    }

    // The header lays out again on a resize: the open panel follows its button.
    onWidthChanged: placeLater.restart()

    Timer {
        id: placeLater

        interval: 0
        onTriggered: root.placeOptions()
    }

    PageHeader {
        id: header

        // The Completed screen's header is the list's first item: it scrolls away with the groups.
        z: 2
        y: root.screen.headerInList ? Math.min(0, -(list.contentY + list.topMargin)) : 0
        width: parent.width
        theme: root.theme
        title: root.screen.title
        subtitle: root.screen.subtitle
        done: root.screen.progressText.length > 0 ? Math.max(0, root.screen.progressDone) : -1
        total: root.screen.progressText.length > 0 ? Math.max(0, root.screen.progressTotal) : -1
        loading: root.screen.bodyState === "loading"
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        extra: root.screen.weather && root.screen.weather.shown ? root.weatherLabel : null
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()

        actions: Component {
            Row {
                spacing: 4

                // Completed: the chip of the chosen day (tap to return to the latest) and the jump.
                Rectangle {
                    objectName: "showingDayChip"
                    visible: root.screen.anchorChipText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(chipRow.implicitWidth + 20, 260)
                    height: 28
                    radius: 8
                    color: root.theme.surface
                    Accessible.role: Accessible.Button
                    Accessible.name: root.screen.anchorChipText

                    Behavior on width {
                        NumberAnimation { duration: root.theme.reducedMotion ? 0 : 200 }
                    }
                    Row {
                        id: chipRow

                        anchors.centerIn: parent
                        spacing: 6

                        Text {
                            objectName: "showingDayText"
                            width: Math.min(implicitWidth, 210)
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.screen.anchorChipText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: root.theme.ink
                            font: root.theme.textFont("caption", { weight: Font.Bold })
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: ControlIcons.close
                            font.family: ControlIcons.family
                            font.pixelSize: 14
                            color: root.theme.inkSecondary
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.screen.clearAnchor()
                    }
                }
                HeaderIconButton {
                    id: jumpButton

                    objectName: "jumpToDayButton"
                    visible: root.screen.offersDayJump
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    glyph: ControlIcons.icon(0xEF11)
                    tooltip: "Jump to a day"
                    Component.onCompleted: root.jumpAnchor = jumpButton
                    onActivated: root.toggleJump()
                }
                Rectangle {
                    id: optionsButton

                    objectName: "viewOptionsButton"
                    visible: !root.screen.offersDayJump
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    radius: 8
                    color: optionsArea.containsMouse || root.optionsShown ? root.theme.surfaceSunken : "transparent"
                    activeFocusOnTab: visible
                    Accessible.role: Accessible.Button
                    Accessible.name: "View options"
                    Accessible.onPressAction: root.toggleOptions()
                    Keys.onPressed: event => {
                        if (FocusSteps.presses(event.key, event.modifiers)) {
                            root.toggleOptions()
                            event.accepted = true
                        }
                    }
                    Component.onCompleted: {
                        root.optionsAnchor = optionsButton;
                        placeLater.restart();
                    }

                    DotBadgeIcon {
                        objectName: "optionsDot"
                        anchors.centerIn: parent
                        theme: root.theme
                        showDot: root.screen.optionsActive

                        Text {
                            text: "\u2630"
                            color: root.theme.inkSecondary
                            font.pixelSize: 15
                        }
                    }
                    FocusRing {
                        theme: root.theme
                        shown: optionsButton.activeFocus
                    }
                    MouseArea {
                        id: optionsArea

                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.toggleOptions()
                    }
                }
                // Task lists offer it on regular windows only; compact ones add from the shell.
                AddTaskButton {
                    objectName: "headerAddTask"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.screen.headerAddTask && !root.theme.compact
                    theme: root.theme
                    onActivated: root.screen.addTask()
                }
            }
        }
    }

    Item {
        id: content

        anchors.fill: parent

        // A new skeleton each time loading starts (its reveal delay starts then).
        Column {
            objectName: "todayLoading"
            visible: root.screen.bodyState === "loading"
            y: header.height + 8
            width: content.width

            Repeater {
                model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

                SkeletonList {
                    id: placeholder

                    required property SkeletonLoaderModel modelData

                    model: placeholder.modelData
                    theme: root.theme
                    count: 6
                    leading: "circle"
                    leadingSize: 18
                    // Not `content`: inside the list that names its own child slot.
                    titleWidth: Math.min(placeholder.width * 0.5, 320)

                    Binding {
                        target: placeholder.modelData
                        property: "reducedMotion"
                        value: root.theme.reducedMotion
                    }
                }
            }
        }

        ErrorStateView {
            objectName: "todayError"
            visible: root.screen.bodyState === "error"
            anchors.fill: parent
            anchors.topMargin: header.height
            model: root.screen.errorState
            theme: root.theme
        }

        // Rows made after the list was drawn are tabbed where they show.

        TabOrderByLayout {

            container: list.contentItem

        }


        ListView {
            id: list

            objectName: "todayList"
            visible: root.screen.bodyState === "data" && root.screen.layout === "list"
            anchors.fill: parent
            anchors.topMargin: root.screen.headerInList ? 0 : header.height
            topMargin: root.screen.headerInList ? header.height : 0
            // The selection bar lies over the bottom edge; the list keeps that room free.
            anchors.bottomMargin: root.screen.selection.selecting ? 64 : 0
            clip: true
            model: root.screen.itemModel
            boundsBehavior: Flickable.DragAndOvershootBounds
            reuseItems: false
            // While a row is dragged every row stays built, the dragged one included, however far the
            // list scrolls.
            cacheBuffer: root.screen.drag.dragging ? 100000 : 320
            ScrollBar.vertical: AppScrollBar { theme: root.theme }

            onDragEnded: if (list.contentY < -64) root.screen.pullToRefresh()

            delegate: Item {
                id: entry

                required property string kind
                required property string title
                required property int count
                required property bool collapsible
                required property bool collapsed
                required property bool dot
                required property string group
                required property QtObject row
                required property int index
                required property string date
                required property QtObject weather
                required property string listKey
                required property int listIndex
                required property int stagger
                required property int entryDelay
                required property string noteId
                // A Next 7 Days day's events; the screen's own section otherwise.
                required property QtObject dayEvents
                required property bool pendingSync
                required property bool pinned

                // A row opened with the page is built after the list's first layout (the page is
                // still being made): until then it counts as one line, so the list makes only the
                // rows that fill its view instead of every row of a list it takes as empty.
                readonly property real rowHeightNow: rowColumn.height > 0 || !entry.row ? rowColumn.height
                                                                                         : root.screen.rowHeight

                width: ListView.view.width
                height: entry.kind === "row" ? entry.rowHeightNow : pieces.height

                // One row when the item is a task: the row needs its controller from the start.
                Column {
                    id: rowColumn
                    width: parent.width
                    Repeater {
                        model: entry.kind === "row" && entry.row ? [entry.row] : []
                        // The first rows of a new list rise in one after another.
                        StaggeredEntrance {
                            id: entrance
                            required property QtObject modelData
                            width: rowColumn.width
                            theme: root.theme
                            index: entry.stagger
                            delayMs: entry.entryDelay

                            ListTaskRow {
                                id: taskBox

                                width: entrance.width
                                controller: entrance.modelData as TaskRowController
                                theme: root.theme
                                selection: root.screen.selection
                                drag: root.screen.drag
                                rowHeight: root.screen.rowHeight
                                listKey: entry.listKey
                                listIndex: entry.listIndex
                                // Open rows reorder by their grip while the list is not selecting.
                                reorderable: root.screen.rowReorderable(taskBox.listKey, root.screen.selection.selecting)
                                onPointerMoved: at => autoScroll.pointerAt(at)
                            }
                        }
                    }
                }

                // Everything but a task row (the day sections, headers, note rows, footers, the status),
                // made only for the items that are not rows: a row builds none of them beside it.
                Column {
                    id: pieces
                    width: parent.width
                    Repeater {
                        model: entry.kind === "row" ? 0 : 1

                        Item {
                            width: pieces.width
                            height: entry.kind === "header" || entry.kind === "notesHeader" ? groupHeader.implicitHeight
                                  : entry.kind === "noteRow" ? noteRow.height
                                  : entry.kind === "footer" ? footer.height
                                  : entry.kind === "dayHeader" ? dayHeader.implicitHeight
                                  : entry.kind === "gap" ? 16
                                  : entry.kind === "spacer" ? 80
                                  : entry.kind === "status" ? statusBox.implicitHeight
                                  : daySection.height

                            // A day section or the Habits group, built only for its own item.
                            Column {
                                id: daySection
                                width: parent.width
                                Repeater {
                                    model: entry.kind === "events" ? 1 : 0
                                    DayEventsSection {
                                        width: daySection.width
                                        section: entry.dayEvents ?? root.screen.events
                                        theme: root.theme
                                    }
                                }
                                Repeater {
                                    model: entry.kind === "lookingBack" ? 1 : 0
                                    LookingBackBar {
                                        width: daySection.width
                                        bar: (root.screen.sections as TodaySectionsModel).lookingBack
                                        viewport: list
                                        theme: root.theme
                                    }
                                }
                                Repeater {
                                    model: entry.kind === "dailyNote" ? 1 : 0
                                    TodayNoteCard {
                                        width: daySection.width
                                        card: (root.screen.sections as TodaySectionsModel).noteCard
                                        theme: root.theme
                                        onOpened: noteId => root.screen.openNote(noteId)
                                    }
                                }
                                Repeater {
                                    model: entry.kind === "habits" ? 1 : 0
                                    TodayHabitsGroup {
                                        width: daySection.width
                                        group: (root.screen.sections as TodaySectionsModel).habits
                                        theme: root.theme
                                    }
                                }
                            }

                            ListSectionHeader {
                                id: groupHeader
                                objectName: "groupTitle_" + entry.title
                                visible: entry.kind === "header" || entry.kind === "notesHeader"
                                width: parent.width
                                // The Notes group's sort, shown as its current option.
                                trailing: entry.kind === "notesHeader" ? noteSortButton
                                        : entry.group === "today_overdue_collapsed" && root.screen.moveToToday ? moveButton : null
                                theme: root.theme
                                title: entry.title
                                count: entry.count
                                collapsible: entry.collapsible
                                collapsed: entry.collapsed
                                toggles: entry.collapsible
                                accent: entry.dot
                                onToggled: root.screen.toggleGroup(entry.group)
                            }

                            Component {
                                id: moveButton

                                MoveToTodayButton {
                                    theme: root.theme
                                    action: root.screen.moveToToday
                                }
                            }

                            Component {
                                id: noteSortButton

                                NoteSortButton {
                                    theme: root.theme
                                    screen: root.screen
                                }
                            }

                            // An inbox note: its title; a tap opens the note.
                            Column {
                                id: noteRow
                                width: parent.width
                                Repeater {
                                    model: entry.kind === "noteRow" ? 1 : 0
                                    // Rows other than task rows appear through the shared entrance.
                                    SlideUpEntrance {
                                        id: noteEntrance
                                        width: noteRow.width
                                        theme: root.theme
                                        delay: entry.entryDelay

                                        // A touch or stylus swipe pins or unpins the note, or archives it.
                                        SwipeActions {
                                            id: noteSwipe

                                            objectName: "noteSwipe_" + entry.noteId
                                            width: noteEntrance.width
                                            height: noteItem.height
                                            theme: root.theme
                                            enabled: root.screen.hasNoteSwipe() && !root.screen.selection.selecting
                                            leadingAction: ({ icon: 0xF10D, color: root.theme.accent,
                                                              label: entry.pinned ? "Unpin" : "Pin" })
                                            trailingAction: ({ icon: 0xE149, color: root.theme.inkSecondary, label: "Archive" })
                                            onLeadingActivated: root.screen.swipeNote(entry.noteId, "pin")
                                            onTrailingActivated: root.screen.swipeNote(entry.noteId, "archive")
                                            onConfirmTick: root.screen.noteSwipeFeedback(true)
                                            onSwipeFeedback: root.screen.noteSwipeFeedback(false)

                                            NoteRow {
                                                id: noteItem

                                                noteId: entry.noteId
                                                width: noteSwipe.width
                                                theme: root.theme
                                                title: entry.title
                                                pending: entry.pendingSync
                                                handleGap: true
                                                hasMenu: root.screen.hasNoteMenu()
                                                onOpened: root.screen.openNote(entry.noteId)
                                                onMenuRequested: anchor => root.screen.openNoteMenu(entry.noteId, anchor)
                                            }
                                            // A selected note: a light tint of the text colour and a border.
                                            Rectangle {
                                                objectName: "selectedTint_" + entry.noteId
                                                visible: root.screen.selection.selecting && root.screen.selection.revision >= 0
                                                         && root.screen.selection.isSelected(entry.noteId)
                                                width: noteItem.width
                                                height: noteItem.height
                                                radius: 8
                                                color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
                                                border.width: 1
                                                border.color: root.theme.border
                                            }
                                            // In selection mode every click picks; outside it a Ctrl or Shift click starts it.
                                            ModifierClickRecognizer {
                                                objectName: "selectArea_" + entry.noteId
                                                enabled: root.screen.selection.selectsNotes
                                                width: noteItem.width
                                                height: noteItem.height
                                                selecting: root.screen.selection.selecting
                                                onClicked: modifiers => root.screen.selection.clickNote(entry.noteId, modifiers)
                                            }
                                        }
                                    }
                                }
                            }

                            // The end of a completed list: the older page's button, or its placeholder while loading.
                            Column {
                                id: footer
                                width: parent.width
                                Repeater {
                                    model: entry.kind === "footer" ? 1 : 0
                                    CompletedListFooter {
                                        width: footer.width
                                        theme: root.theme
                                        loading: root.screen.footerLoading
                                        kind: root.screen.footerKind
                                        label: root.screen.footerLabel
                                        onShowOlder: root.screen.showOlder()
                                    }
                                }
                            }

                            DayGroupHeader {
                                id: dayHeader
                                objectName: "dayHeader_" + entry.title
                                visible: entry.kind === "dayHeader"
                                width: parent.width
                                theme: root.theme
                                title: entry.title
                                date: entry.date
                                count: entry.count
                                below: entry.weather ? dayWeather : null

                                Component {
                                    id: dayWeather

                                    WeatherDayChip {
                                        theme: root.theme
                                        model: entry.weather as WeatherLabelModel
                                    }
                                }
                            }

                            Item {
                                id: statusBox
                                visible: entry.kind === "status"
                                readonly property string statusKind: root.screen.statusKind
                                readonly property bool emptyView: statusKind === "emptyState" || statusKind === "noMatchingTasks"
                                                                  || statusKind === "completedEmpty"
                                width: parent.width
                                implicitHeight: root.screen.statusFillsScreen
                                                ? Math.max(list.height - 1, 120)
                                                : (statusBox.emptyView ? 300
                                                   : statusBox.statusKind === "habitsLine" ? emptyLine.implicitHeight
                                                   : statusColumn.implicitHeight + 16)
                                                  + root.screen.statusBottomSpace

                                // The empty list, the filter that hides every task, the empty history: each
                                // made only for the status item that shows it.
                                Item {
                                    objectName: "emptyStateHost"
                                    anchors.fill: parent
                                    anchors.bottomMargin: root.screen.statusBottomSpace

                                    Repeater {
                                        model: entry.kind === "status" && statusBox.statusKind === "emptyState" ? 1 : 0
                                        ListEmptyState {
                                            objectName: "listEmptyState"
                                            anchors.fill: parent
                                            model: root.screen.emptyState
                                            theme: root.theme
                                            addTaskShown: root.screen.statusAddTask
                                            actionIcon: root.screen.emptyStateActionIcon
                                            onAddTask: root.screen.addTask()
                                        }
                                    }
                                    Repeater {
                                        model: entry.kind === "status" && statusBox.statusKind === "noMatchingTasks" ? 1 : 0
                                        FilteredEmptyState {
                                            objectName: "filteredEmptyState"
                                            anchors.fill: parent
                                            model: root.screen.emptyState
                                            theme: root.theme
                                            actionIcon: root.screen.emptyStateActionIcon
                                            onClearFilters: root.screen.clearFilters()
                                        }
                                    }
                                    Repeater {
                                        model: entry.kind === "status" && statusBox.statusKind === "completedEmpty" ? 1 : 0
                                        CompletedEmptyState {
                                            objectName: "completedEmptyState"
                                            anchors.fill: parent
                                            model: root.screen.emptyState
                                            theme: root.theme
                                        }
                                    }
                                }

                                TodayEmptyLine {
                                    id: emptyLine
                                    objectName: "todayEmptyLine"
                                    visible: statusBox.statusKind === "habitsLine"
                                    width: parent.width
                                    theme: root.theme
                                    text: root.screen.statusMessage
                                }

                                // The start choices of a new account, and a plain line among the groups.
                                Column {
                                    id: statusColumn
                                    objectName: "todayStatus"
                                    visible: statusBox.statusKind === "startChoice" || statusBox.statusKind === "line"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    anchors.verticalCenter: root.screen.statusFillsScreen ? parent.verticalCenter : undefined
                                    y: 16
                                    spacing: 8
                                    width: Math.min(parent.width - 40, 420)

                                    Text {
                                        objectName: "statusTitle"
                                        width: parent.width
                                        visible: text.length > 0
                                        horizontalAlignment: Text.AlignHCenter
                                        text: root.screen.statusTitle
                                        textFormat: Text.PlainText
                                        color: root.theme.ink
                                        font: root.theme.textFont("titleLarge")
                                    }
                                    Text {
                                        objectName: "statusMessage"
                                        width: parent.width
                                        horizontalAlignment: statusBox.statusKind === "line" ? Text.AlignLeft : Text.AlignHCenter
                                        wrapMode: Text.WordWrap
                                        text: root.screen.statusMessage
                                        textFormat: Text.PlainText
                                        color: root.theme.inkSecondary
                                        font: root.theme.textFont("rowTitle")
                                    }
                                    TodayStartChoices {
                                        objectName: "startChoices"
                                        visible: statusBox.statusKind === "startChoice"
                                        width: parent.width
                                        theme: root.theme
                                        choices: root.screen.startChoices
                                        onChosen: name => root.screen.chooseStart(name)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The board and the calendar are made the first time their layout is chosen, then kept
        // (where they were scrolled to) for the next time.
        Repeater {
            model: root.boardMade ? 1 : 0

            TodayBoard {
                objectName: "todayBoard"
                visible: root.screen.bodyState === "data" && root.screen.layout === "board"
                anchors.fill: parent
                anchors.topMargin: header.height
                theme: root.theme
                screen: root.screen
                columns: root.screen.boardColumns
                spaceAbove: root.screen.boardSpaceAbove
                spaceBelow: root.screen.boardSpaceBelow
                density: root.screen.boardDensity
            }
        }

        Repeater {
            model: root.calendarMade ? 1 : 0

            TaskCalendarView {
                visible: root.screen.bodyState === "data" && root.screen.layout === "calendar"
                anchors.fill: parent
                anchors.topMargin: header.height + 8
                anchors.margins: 16
                screen: root.screen
                theme: root.theme
            }
        }
    }

    DragAutoScroll {
        id: autoScroll

        target: list
        active: root.screen.drag.dragging
    }

    // Alt+Up and Alt+Down move the focused open row one place within its group.
    function moveFocusedRow(step: int) {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item.objectName.startsWith("taskRow_")) {
                const taskId = item.objectName.substring(8);
                if (root.screen.drag.canMove(taskId, step))
                    root.screen.drag.move(taskId, step);
                return;
            }
        }
    }
    Shortcut {
        sequence: "Alt+Up"
        enabled: root.visible && !root.screen.selection.selecting
        onActivated: root.moveFocusedRow(-1)
    }
    Shortcut {
        sequence: "Alt+Down"
        enabled: root.visible && !root.screen.selection.selecting
        onActivated: root.moveFocusedRow(1)
    }

    // Selection mode: the bar across the bottom, Escape leaves, Ctrl+A selects every listed task.
    MultiSelectBar {
        objectName: "multiSelectBar"
        parent: root
        z: 1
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

    // The View options popover: 280 wide, its end edge on the button's, closed by a click outside.
    // Both cover the whole page, margins included.
    MouseArea {
        objectName: "optionsScrim"
        parent: root
        z: 1
        anchors.fill: parent
        visible: root.optionsShown
        onClicked: root.optionsPopover.visible = false
    }
    MouseArea {
        objectName: "jumpScrim"
        parent: root
        z: 1
        anchors.fill: parent
        visible: root.jumpShown
        onClicked: root.jumpPopover.visible = false
    }
    // Whether the board and the calendar were ever chosen: made then, they stay.
    property bool boardMade: false
    property bool calendarMade: false
    function noteLayout() {
        root.boardMade = root.boardMade || root.screen.layout === "board";
        root.calendarMade = root.calendarMade || root.screen.layout === "calendar";
    }
    Connections {
        target: root.screen
        function onChanged() { root.noteLayout() }
    }
    Component.onCompleted: root.noteLayout()

    // The panels are made when first opened and kept for the next time, with the rows left open.
    property bool jumpMade: false
    property bool optionsMade: false
    property JumpToDayPanel jumpPopover: null
    property TodayOptionsPanel optionsPopover: null
    readonly property bool jumpShown: root.jumpPopover !== null && root.jumpPopover.visible
    readonly property bool optionsShown: root.optionsPopover !== null && root.optionsPopover.visible

    Item {
        parent: root
        z: 2
        anchors.fill: parent

        Repeater {
            model: root.jumpMade ? 1 : 0
            onItemAdded: (index, item) => root.jumpPopover = item as JumpToDayPanel

            JumpToDayPanel {
                id: jumpPanel
                objectName: "jumpToDayPanel"
                visible: false
                theme: root.theme
                selectedDate: root.screen.anchorDate
                onClosed: jumpPanel.visible = false
                onPicked: date => {
                    root.screen.jumpToDay(date);
                    jumpPanel.visible = false;
                }
            }
        }
        Repeater {
            model: root.optionsMade ? 1 : 0
            onItemAdded: (index, item) => root.optionsPopover = item as TodayOptionsPanel

            TodayOptionsPanel {
                id: optionsPanel
                objectName: "optionsPopover"
                visible: false
                width: 280
                maxHeight: root.height - optionsPanel.y - 8
                screen: root.screen
                theme: root.theme
                onCloseRequested: {
                    optionsPanel.visible = false;
                    if (root.optionsAnchor)
                        root.optionsAnchor.forceActiveFocus(Qt.TabFocusReason);
                }
            }
        }
    }
}
