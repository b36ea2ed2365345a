pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Notes.Row
import Quellory.Organisation.ProjectPage
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets

// A project's page: the route frame's placeholder rows, failure or "Project not found", else the
// header (Back on compact windows, the colour bar, the name, View options), the Tasks/Notes switch,
// the sections' error row and the body: one list of section headers and task rows (each delegate
// keyed by its task id through the model), the completed group with its older-completed footer, and
// the notes with "Add note", or the empty state.
PageScaffold {
    id: root

    required property ProjectPageModel page
    // The project's connections panel, when the window gives one: it closes the list, or follows the
    // empty state.
    property Item connections: null
    // A task row's height: taller where a finger taps.
    readonly property int taskRowHeight: root.width < 600 ? 44 : 28

    maxContentWidth: root.page.contentMaxWidth < 0 ? Infinity : root.page.contentMaxWidth
    scrollView: list

    // Alt+Up or Alt+Down on a note row: the note one place up or down, where the list takes it.
    function moveNote(noteId: string, step: int) {
        if (root.page.noteDrag.canMove(noteId, step))
            root.page.noteDrag.move(noteId, step);
    }

    // The "Add section" dialog over the page.
    function openAddSection() {
        sectionName.text = "";
        addSectionDialog.visible = true;
        sectionName.forceActiveFocus();
    }

    // The View options panel, its end aligned with the button's.
    function toggleOptions(button: Item) {
        root.optionsMade = true;
        const panel = root.optionsPanel;
        const corner = button.mapToItem(root, button.width, button.height);
        panel.x = Math.max(8, corner.x - panel.width);
        panel.y = corner.y + 6;
        panel.visible = !panel.visible;
    }

    function submitSection() {
        if (root.page.addSection(sectionName.text))
            addSectionDialog.visible = false;
    }

    Connections {
        target: root.page

        function onAddSectionRequested() {
            root.openAddSection();
        }
        // The current match comes to 30 % from the top of the list.
        function onScrollToItem(key: string) {
            const row = root.page.rowOfItem(key);
            if (row < 0)
                return;
            list.positionViewAtIndex(row, ListView.Beginning);
            const target = Math.max(list.originY, list.contentY - list.height * 0.3);
            findScroll.from = list.contentY;
            findScroll.to = target;
            findScroll.restart();
        }
    }
    NumberAnimation {
        id: findScroll

        target: list
        property: "contentY"
        duration: root.theme.reducedMotion ? 0 : 250
        easing.type: Easing.OutCubic
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: root.visible && root.page.content === "page"
        onActivated: {
            root.page.openFind();
            findBar.field.forceActiveFocus();
        }
    }

    // The frame: placeholder rows under the project's name (or "Loading…"), 5 of them.
    Column {
        objectName: "projectLoading"
        visible: root.page.content === "loading"
        width: parent.width
        spacing: 12

        Text {
            objectName: "projectLoadingTitle"
            x: 20
            topPadding: 16
            text: root.page.skeletonTitle
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("heroTitle")
        }
        Repeater {
            model: root.page.loadingSkeleton !== null ? [root.page.loadingSkeleton] : []

            SkeletonList {
                id: placeholder

                required property SkeletonLoaderModel modelData

                model: placeholder.modelData
                theme: root.theme
                count: 5
                leading: "circle"
                leadingSize: 18
                titleWidth: Math.min(placeholder.width * 0.5, 320)
            }
        }
    }

    ErrorStateView {
        objectName: "projectError"
        visible: root.page.content === "error"
        width: parent.width
        height: root.height
        model: root.page.errorState
        theme: root.theme
    }

    Column {
        objectName: "projectNotFound"
        visible: root.page.content === "notFound"
        anchors.centerIn: parent
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ControlIcons.icon(0xE2C8)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 40
            color: root.theme.inkMuted
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Project not found"
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleLarge")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "It may have been deleted."
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("rowTitle")
        }
        TextButton {
            objectName: "projectGoBack"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Go back"
            onClicked: root.page.goBack()
        }
    }

    Item {
        id: pageBox

        visible: root.page.content === "page"
        anchors.fill: parent

        Column {
            id: top

            width: parent.width
            z: 2

            ScreenHeader {
                width: parent.width
                theme: root.theme
                title: root.page.title
                backFallback: "/tasks/today"
                backOnCompactOnly: true
                onBackRequested: root.page.goBack()
                leading: root.page.colorBar.length > 0 ? colorBar : null
                trailing: headerActions
                bottomView: Component {
                    EntityTagsRow {
                        objectName: "projectTags"
                        theme: root.theme
                        tags: root.page.tagChips
                        onOpenTagPicker: anchor => root.page.openTagPicker(anchor)
                    }
                }
            }
            CountSegmentedSwitch {
                objectName: "projectContentSwitch"
                x: 20
                width: Math.min(parent.width - 40, 280)
                model: root.page.contentSwitch
                theme: root.theme
            }
            FindInList {
                id: findBar

                objectName: "projectFindBar"
                visible: root.page.findOpen
                x: 20
                width: Math.min(parent.width - 40, 720)
                height: visible ? implicitHeight : 0
                theme: root.theme
                matchCount: root.page.findMatchCount
                currentIndex: root.page.findIndex
                onQueryEdited: text => root.page.setFindQuery(text)
                onNext: root.page.findNext()
                onPrevious: root.page.findPrevious()
                // The hidden field gives the keys back to the list, so typing and Ctrl-clicks
                // reach the rows again.
                onClose: {
                    findBar.field.text = "";
                    root.page.closeFind();
                    list.forceActiveFocus();
                }
            }
            ErrorStateView {
                objectName: "projectSectionsError"
                visible: root.page.sectionsFailed
                width: parent.width
                height: visible ? implicitHeight : 0
                model: root.page.sectionsErrorState
                theme: root.theme
            }
        }

        Component {
            id: colorBar

            Rectangle {
                objectName: "projectColorBar"
                y: 2
                width: 4
                height: 24
                radius: 2
                color: root.page.colorBar
            }
        }

        Component {
            id: headerActions

            Row {
                spacing: 4

                Rectangle {
                    objectName: "projectFavorite"
                    width: 28
                    height: 28
                    radius: 8
                    color: starArea.containsMouse ? root.theme.surfaceSunken : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: root.page.favorite ? "Remove from favorites" : "Add to favorites"

                    Text {
                        anchors.centerIn: parent
                        // The font's star and star_border glyphs.
                        text: root.page.favorite ? "\ue838" : "\ue83a"
                        textFormat: Text.PlainText
                        color: root.page.favorite ? root.theme.accent : root.theme.inkMuted
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 18
                    }
                    MouseArea {
                        id: starArea

                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.page.toggleFavorite()
                    }
                }
                HeaderIconButton {
                    id: optionsButton

                    objectName: "projectViewOptions"
                    theme: root.theme
                    glyph: "\u2630"
                    tooltip: "View options"
                    onActivated: root.toggleOptions(optionsButton)
                }
                AddTaskButton {
                    objectName: "projectAddTask"
                    visible: root.page.canAddTask && !root.theme.compact && root.page.tab === "tasks"
                    theme: root.theme
                    onActivated: root.page.addTask()
                }
            }
        }

        // The empty state of the shown tab.
        Column {
            objectName: "projectEmpty"
            visible: root.page.emptyKind !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: top.height + 60
            width: Math.min(parent.width - 40, 720)
            spacing: 8

            Text {
                objectName: "projectEmptyTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.page.emptyTitle
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleLarge")
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.page.emptyMessage
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("rowTitle")
            }
            TextButton {
                objectName: "projectEmptyAction"
                visible: root.page.emptyButton.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: "+ " + root.page.emptyButton
                onClicked: root.page.runEmptyAction()
            }

            Item {
                id: emptyConnectionsSlot

                objectName: "projectEmptyConnectionsSlot"
                width: parent.width
                height: root.connections && root.page.emptyKind !== "" ? root.connections.height + 32 : 0

                Binding {
                    when: root.connections !== null && root.page.emptyKind !== ""
                    root.connections.parent: emptyConnectionsSlot
                    root.connections.y: 32
                    root.connections.width: emptyConnectionsSlot.width
                }
            }
        }

        // Rows made after the list was drawn are tabbed where they show.

        TabOrderByLayout {

            container: list.contentItem

        }


        ListView {
            id: list

            objectName: "projectList"
            visible: root.page.emptyKind === "" && !root.page.boardShown
            anchors.fill: parent
            anchors.topMargin: top.height
            anchors.bottomMargin: root.page.selection.selecting ? 64 : 0
            clip: true
            model: root.page.itemModel
            reuseItems: false
            // Room after the rows for the connections panel, which sits there.
            bottomMargin: listConnectionsSlot.height
            cacheBuffer: root.page.drag.dragging ? 100000 : 320
            ScrollBar.vertical: AppScrollBar { theme: root.theme }

            delegate: Item {
                id: entry

                required property string kind
                required property string title
                required property int count
                required property bool collapsed
                required property string sectionId
                required property QtObject row
                required property string listKey
                required property int listIndex
                required property int delay
                required property string noteId
                required property string find
                required property bool pinned
                required property var note
                // A row opened with the page is built after the list's first layout (the page is
                // still being made): until then it counts as one line, so the list makes only the
                // rows that fill its view instead of every row of a list it takes as empty.
                readonly property real rowHeightNow: rowColumn.height > 0 || !entry.row ? rowColumn.height
                                                                                         : root.taskRowHeight

                width: ListView.view.width
                height: entry.kind === "sectionHeader" ? sectionHeader.height
                      : entry.kind === "completedHeader" || entry.kind === "notesHeader" ? groupHeader.implicitHeight
                      : entry.kind === "row" || entry.kind === "completedRow" ? entry.rowHeightNow
                      : entry.kind === "noteRow" ? noteColumn.height
                      : entry.kind === "addNote" ? addNoteColumn.height
                      : entry.kind === "footer" ? footerColumn.height
                      : entry.kind === "gap" ? 8
                      : entry.kind === "spacer" ? 80 : 0

                Column {
                    id: sectionHeader

                    width: parent.width
                    Repeater {
                        model: entry.kind === "sectionHeader" ? 1 : 0

                        SectionHeaderRow {
                            width: sectionHeader.width
                            page: root.page
                            theme: root.theme
                            sectionId: entry.sectionId
                            name: entry.title
                            collapsed: entry.collapsed
                            count: entry.count
                            listKey: entry.listKey
                        }
                    }
                }

                ListSectionHeader {
                    id: groupHeader

                    objectName: "groupTitle_" + entry.title
                    visible: entry.kind === "completedHeader" || entry.kind === "notesHeader"
                    width: parent.width
                    theme: root.theme
                    title: entry.title
                    count: entry.count
                    // The Notes group's sort, while the project has notes.
                    trailing: entry.kind === "notesHeader" && entry.count > 0 ? noteSort : null
                }

                Component {
                    id: noteSort

                    SortMenuButton {
                        objectName: "projectNoteSort"
                        theme: root.theme
                        menuName: "notes"
                        current: root.page.noteSortName
                        onSelected: option => root.page.chooseNoteSort(option)
                    }
                }

                // A project note in the notes' own row. Outside a selection and without a find query
                // its grip drags it and the slots over it take a dragged note (Alt+Up and Alt+Down
                // move it); a touch or stylus swipe pins or unpins it, or archives it.
                Column {
                    id: noteColumn

                    width: parent.width
                    Repeater {
                        model: entry.kind === "noteRow" ? 1 : 0

                        Item {
                            id: noteBox

                            readonly property bool selecting: root.page.selection.selecting
                            readonly property bool reorders: !noteBox.selecting && !root.page.findActive
                            readonly property bool dragged: noteBox.reorders && root.page.noteDrag.draggedId === entry.noteId

                            objectName: "noteRowSlot_" + entry.noteId
                            width: noteColumn.width
                            height: noteBox.dragged ? 0 : noteRow.height
                            clip: true

                            HoverHandler {
                                id: noteHover
                            }
                            SwipeActions {
                                id: noteSwipe

                                objectName: "noteSwipe_" + entry.noteId
                                width: noteBox.width
                                height: noteRow.height
                                theme: root.theme
                                enabled: root.page.hasNoteSwipe() && !noteBox.selecting
                                leadingAction: ({ icon: 0xF10D, color: root.theme.accent, label: entry.pinned ? "Unpin" : "Pin" })
                                trailingAction: ({ icon: 0xE149, color: root.theme.inkSecondary, label: "Archive" })
                                onLeadingActivated: root.page.swipeNote(entry.noteId, "pin")
                                onTrailingActivated: root.page.swipeNote(entry.noteId, "archive")
                                onConfirmTick: root.page.noteSwipeFeedback(true)
                                onSwipeFeedback: root.page.noteSwipeFeedback(false)

                                // The row slides over the actions on the page's colour, or the find tint.
                                Rectangle {
                                    width: noteBox.width
                                    height: noteRow.height
                                    radius: 8
                                    color: entry.find !== "" ? root.page.findTint(entry.find)
                                         : noteSwipe.shownOffset !== 0 ? root.theme.background : "transparent"
                                }
                                NoteRow {
                                    id: noteRow

                                    theme: root.theme
                                    width: noteBox.width
                                    noteId: entry.noteId
                                    title: entry.note.title ?? entry.title
                                    titleMarkup: entry.note.titleMarkup ?? ""
                                    titleParts: entry.note.titleParts
                                    preview: entry.note.preview ?? ""
                                    metaText: entry.note.metaText ?? ""
                                    accessibleName: entry.note.accessibleName ?? ""
                                    pinned: entry.pinned
                                    showPinMark: true
                                    handleGap: noteBox.reorders
                                    selectionMode: noteBox.selecting
                                    selected: noteBox.selecting && root.page.selection.revision >= 0
                                              && root.page.selection.isSelected(entry.noteId)
                                    onOpened: root.page.openNote(entry.noteId)
                                    onSelectClicked: modifiers => root.page.selection.clickNote(entry.noteId, modifiers)
                                    onLongPressed: root.page.selection.selectNote(entry.noteId)
                                    onMentionActivated: index => root.page.openTitleMention(entry.noteId, index)
                                    onMoveUpRequested: root.moveNote(entry.noteId, -1)
                                    onMoveDownRequested: root.moveNote(entry.noteId, 1)
                                }
                            }
                            TaskDragHandle {
                                x: 6
                                y: 10
                                width: 20
                                height: 28
                                visible: noteBox.reorders
                                drag: root.page.noteDrag
                                theme: root.theme
                                taskId: entry.noteId
                                title: noteRow.title
                                rowItem: noteRow
                                shown: noteHover.hovered
                            }
                            TaskDropSlots {
                                width: noteBox.width
                                height: noteRow.height
                                drag: root.page.noteDrag
                                theme: root.theme
                                active: noteBox.reorders && !noteBox.dragged
                                listKey: entry.listKey
                                listIndex: entry.listIndex
                            }
                        }
                    }
                }

                // "Add note", after the notes whatever their number.
                Column {
                    id: addNoteColumn

                    width: parent.width
                    Repeater {
                        model: entry.kind === "addNote" && root.page.addNoteRow ? [root.page.addNoteRow] : []

                        AddItemRow {
                            required property AddItemRowModel modelData

                            objectName: "projectAddNote"
                            width: addNoteColumn.width
                            theme: root.theme
                            model: modelData
                        }
                    }
                }

                // The end of the completed group: the older completed tasks, or their placeholder.
                Column {
                    id: footerColumn

                    width: parent.width
                    Repeater {
                        model: entry.kind === "footer" ? 1 : 0

                        CompletedListFooter {
                            width: footerColumn.width
                            theme: root.theme
                            loading: root.page.footerLoading
                            onShowOlder: root.page.showOlder()
                        }
                    }
                }

                Column {
                    id: rowColumn

                    width: parent.width
                    Repeater {
                        model: (entry.kind === "row" || entry.kind === "completedRow") && entry.row ? [entry.row] : []

                        SlideUpEntrance {
                            id: entrance

                            required property QtObject modelData

                            width: rowColumn.width
                            theme: root.theme
                            delay: entry.delay

                            Item {
                                id: rowBox

                                readonly property TaskRowController controller: entrance.modelData as TaskRowController
                                readonly property string taskId: rowBox.controller ? rowBox.controller.taskId : ""
                                readonly property bool selecting: root.page.selection.selecting
                                readonly property bool reorderable: entry.listKey !== "" && !rowBox.selecting
                                readonly property bool selected: rowBox.selecting && root.page.selection.revision >= 0
                                                                 && root.page.selection.isSelected(rowBox.taskId)

                                width: entrance.width
                                height: taskRow.height
                                opacity: root.page.drag.draggedId === rowBox.taskId && rowBox.taskId !== "" ? 0 : 1

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 8
                                    visible: entry.find !== ""
                                    color: root.page.findTint(entry.find)
                                }
                                HoverHandler {
                                    id: rowHover
                                }
                                TaskRow {
                                    id: taskRow

                                    width: rowBox.width
                                    row: rowBox.controller
                                    theme: root.theme
                                    rowHeight: root.taskRowHeight
                                }
                                Rectangle {
                                    visible: rowBox.selected
                                    anchors.fill: parent
                                    radius: 8
                                    color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
                                    border.width: 1
                                    border.color: root.theme.border
                                }
                                ModifierClickRecognizer {
                                    anchors.fill: parent
                                    selecting: rowBox.selecting
                                    onClicked: modifiers => root.page.selection.click(rowBox.taskId, modifiers)
                                }
                                TaskDragHandle {
                                    x: 2
                                    height: rowBox.height
                                    visible: rowBox.reorderable
                                    drag: root.page.drag
                                    theme: root.theme
                                    taskId: rowBox.taskId
                                    title: rowBox.controller ? rowBox.controller.title : ""
                                    rowItem: rowBox
                                    shown: rowHover.hovered
                                }
                                TaskDropSlots {
                                    anchors.fill: parent
                                    active: rowBox.reorderable
                                    drag: root.page.drag
                                    theme: root.theme
                                    listKey: entry.listKey
                                    listIndex: entry.listIndex
                                }
                            }
                        }
                    }
                }
            }
        }

        // The connections panel after the list's last row, scrolling with it.
        Item {
            id: listConnectionsSlot

            objectName: "projectConnectionsSlot"
            parent: list.contentItem
            visible: list.visible
            x: Math.max(0, (list.width - width) / 2)
            y: list.originY + list.contentHeight
            width: Math.min(list.width - 40, 720)
            height: root.connections && root.page.emptyKind === "" ? root.connections.height + 48 : 0

            Binding {
                when: root.connections !== null && root.page.emptyKind === ""
                root.connections.parent: listConnectionsSlot
                root.connections.y: 24
                root.connections.width: listConnectionsSlot.width
            }
        }
    }

    ProjectBoard {
        objectName: "projectBoard"
        visible: root.page.boardShown
        parent: pageBox
        anchors.fill: parent
        anchors.topMargin: top.height
        theme: root.theme
        page: root.page
    }

    DragAutoScroll {
        id: autoScroll

        target: list
        active: root.page.dragPointer.dragging
    }
    // The pointer is followed across the window only while a drag lasts.
    Connections {
        target: root.page.dragPointer

        function onPointerMoved(at: point) {
            autoScroll.pointerAt(at);
        }
        function onStopped() {
            autoScroll.step = 0;
        }
    }

    MultiSelectBar {
        objectName: "multiSelectBar"
        parent: root
        z: 1
        visible: root.page.selection.selecting
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        selection: root.page.selection
        theme: root.theme
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.page.selection.selecting
        onActivated: root.page.selection.exit()
    }
    // While picking, Ctrl+A picks every task of the list, or every note of the project.
    Shortcut {
        sequence: "Ctrl+A"
        enabled: root.visible && root.page.selection.selecting
                 && !(root.Window.activeFocusItem instanceof TextInput || root.Window.activeFocusItem instanceof TextEdit)
        onActivated: root.page.selection.selectAll()
    }

    // A labelled button: the filled primary button for the main action, else a quiet outline.
    component TextButton: ThemedButton {
        id: button

        property bool primary: true

        theme: root.theme
        kind: button.primary ? "filled" : "outlined"
        tone: button.primary ? "plain" : "secondary"
    }

    // The View options are made the first time they are asked for, then kept with the page.
    property bool optionsMade: false
    property ProjectOptionsPanel optionsPanel: null
    readonly property bool optionsShown: root.optionsPanel !== null && root.optionsPanel.visible

    MouseArea {
        objectName: "projectOptionsScrim"
        parent: root
        z: 1
        anchors.fill: parent
        visible: root.optionsShown
        onClicked: root.optionsPanel.visible = false
    }
    Repeater {
        parent: root
        model: root.optionsMade ? 1 : 0
        onItemAdded: (index, item) => root.optionsPanel = item as ProjectOptionsPanel

        ProjectOptionsPanel {
            id: optionsPanel

            objectName: "projectOptionsPanel"
            z: 2
            visible: false
            width: 280
            maxHeight: root.height - y - 8
            page: root.page
            theme: root.theme
            onAddSectionChosen: {
                optionsPanel.visible = false;
                root.page.requestAddSection();
            }
        }
    }

    // "Add section": a name, Cancel and Add; a blank name keeps the dialog open.
    MouseArea {
        parent: root
        z: 3
        anchors.fill: parent
        visible: addSectionDialog.visible
        onClicked: addSectionDialog.visible = false
    }
    Rectangle {
        id: addSectionDialog

        objectName: "addSectionDialog"
        parent: root
        z: 4
        visible: false
        anchors.centerIn: parent
        width: Math.min(360, root.width - 32)
        height: dialogColumn.implicitHeight + 32
        radius: 12
        color: root.theme.surfaceRaised
        border.color: root.theme.border

        // Escape from any of its controls closes it.
        EscapeKeyScope {
            anchors.fill: parent
            onEscapePressed: addSectionDialog.visible = false

            Column {
                id: dialogColumn

                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                Text {
                    text: "Add section"
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleLarge")
                }
                TextField {
                    id: sectionName

                    objectName: "addSectionName"
                    width: parent.width
                    placeholderText: "Section name"
                    color: root.theme.ink
                    placeholderTextColor: root.theme.inkMuted
                    font: root.theme.textFont("rowTitle")
                    onAccepted: root.submitSection()
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8

                    TextButton {
                        objectName: "addSectionCancel"
                        primary: false
                        text: "Cancel"
                        onClicked: addSectionDialog.visible = false
                    }
                    TextButton {
                        objectName: "addSectionAdd"
                        text: "Add"
                        onClicked: root.submitSection()
                    }
                }
            }
        }
    }
}
