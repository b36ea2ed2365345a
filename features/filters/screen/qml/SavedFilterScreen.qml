pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Filters.Screen
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A saved filter's page (or the unsaved filter's): the header with the filter's colour, name and
// description, the unsaved filter's bar, then what the filter matches, at most 720 wide: the tasks
// (open, then completed) and the notes, in two tabs when the filter takes both. Tasks are selected
// for the bulk actions as in the other lists, and open ones drag to a new place in the list.
Item {
    id: root

    required property SavedFilterScreenModel screen
    required property WindowTheme theme

    // Only a laid-out page says how wide it is: made or taken down it has no width yet, and taking
    // that for a narrow window would lay the list out again for nothing.
    function judgeWidth() {
        if (root.width > 0)
            root.screen.narrowWindow = root.width < 600
    }
    onWidthChanged: root.judgeWidth()
    Component.onCompleted: root.judgeWidth()

    component HeaderButton: Pressable {
        id: button

        property string glyph

        theme: root.theme
        width: 28
        height: 28
        borderRadius: 8
        hoverColor: root.theme.surfaceSunken

        Text {
            width: button.width
            height: button.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font.pixelSize: 15
        }
    }

    component TextButton: ThemedButton {
        id: textButton

        property bool filled: false
        property alias label: textButton.text

        signal activated()

        theme: root.theme
        kind: textButton.filled ? "filled" : "text"
        onClicked: textButton.activated()
    }

    component EmptyLine: Text {
        width: parent ? parent.width : 0
        padding: 16
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        font: root.theme.textFont("bodyMedium")
        color: root.theme.inkSecondary
    }

    // Loading: five placeholder rows, revealed after 150 ms.
    Column {
        objectName: "filterLoading"
        visible: root.screen.state === "loading"
        y: 24
        width: root.width

        Repeater {
            model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

            SkeletonList {
                id: placeholder

                required property SkeletonLoaderModel modelData

                model: placeholder.modelData
                theme: root.theme
                count: 5
                leading: "circle"
                leadingSize: 18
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
        objectName: "filterError"
        visible: root.screen.state === "error"
        anchors.fill: parent
        model: root.screen.errorState
        theme: root.theme
    }

    FilterPageEmptyState {
        objectName: "filterPageEmpty"
        visible: root.screen.state === "notFound" || root.screen.state === "noUnsaved"
        anchors.fill: parent
        screen: root.screen
        theme: root.theme
    }

    Flickable {
        id: results

        objectName: "filterResults"
        visible: root.screen.state === "results"
        anchors.fill: parent
        // The selection bar lies over the bottom edge; the list keeps that room free.
        anchors.bottomMargin: root.screen.selection.selecting ? 64 : 0
        contentHeight: body.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            x: Math.max(0, (results.width - width) / 2)
            width: Math.min(results.width, 720)

            // The header: colour dot and name, the description (or the count), the actions.
            Item {
                width: body.width
                height: 84

                HeaderButton {
                    id: backButton

                    objectName: "filterBack"
                    visible: root.screen.narrowWindow
                    x: 12
                    y: 20
                    glyph: "\u2039"
                    label: "Back"
                    onActivated: root.screen.goBack()
                }
                Rectangle {
                    objectName: "filterColorDot"
                    x: backButton.visible ? 48 : 20
                    y: 31
                    width: 12
                    height: 12
                    radius: 6
                    color: root.screen.color !== "" ? root.screen.color : root.theme.inkTertiary
                }
                Text {
                    objectName: "filterTitle"
                    x: backButton.visible ? 68 : 40
                    y: 22
                    width: headerActions.x - x - 8
                    text: root.screen.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
                    color: root.theme.ink
                }
                Text {
                    objectName: "filterSubtitle"
                    x: backButton.visible ? 48 : 20
                    y: 56
                    width: body.width - x - 20
                    text: root.screen.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
                Row {
                    id: headerActions

                    x: body.width - width - 20
                    y: 20
                    spacing: 8

                    HeaderButton {
                        id: optionsButton

                        objectName: "filterViewOptions"
                        glyph: "\u2630"
                        label: "View options"
                        onActivated: optionsPanel.visible = !optionsPanel.visible
                    }
                    HeaderButton {
                        id: actionsButton

                        objectName: "filterActions"
                        visible: root.screen.offersActions
                        glyph: "\u22EF"
                        label: "Filter actions"
                        onActivated: {
                            const at = actionsButton.mapToItem(null, 0, 0)
                            root.screen.openFilterActions(at.x, at.y, actionsButton.width, actionsButton.height)
                        }
                    }
                }
            }

            // The unsaved filter's bar: Discard on the left, Edit and Save filter on the right.
            Item {
                objectName: "unsavedFilterBar"
                visible: root.screen.unsaved
                width: body.width
                height: visible ? 46 : 0

                TextButton {
                    objectName: "discardUnsaved"
                    x: 12
                    y: 8
                    label: "Discard"
                    onActivated: root.screen.discard()
                }
                Row {
                    x: body.width - width - 12
                    y: 8
                    spacing: 8

                    TextButton {
                        objectName: "editUnsaved"
                        label: "Edit"
                        onActivated: root.screen.edit()
                    }
                    TextButton {
                        objectName: "saveUnsaved"
                        label: "Save filter"
                        filled: true
                        onActivated: root.screen.saveFilter()
                    }
                }
            }

            // Tasks and notes: a tab bar over the two lists.
            Row {
                objectName: "filterTabs"
                visible: root.screen.layout === "tabs"
                x: 12
                height: visible ? 40 : 0
                spacing: 4

                Repeater {
                    model: [root.screen.tasksTabLabel, root.screen.notesTabLabel]

                    delegate: Pressable {
                        id: tab

                        required property string modelData
                        required property int index

                        objectName: "filterTab" + tab.index
                        theme: root.theme
                        label: tab.modelData
                        width: tabText.implicitWidth + 24
                        height: 34
                        borderRadius: 8
                        hoverColor: root.theme.hoverOverlay
                        Accessible.role: Accessible.PageTab
                        Accessible.selected: root.screen.currentTab === tab.index
                        onActivated: root.screen.currentTab = tab.index

                        Text {
                            id: tabText

                            width: tab.width
                            height: 34
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: tab.modelData
                            textFormat: Text.PlainText
                            font: root.theme.textFont("labelLarge")
                            color: root.screen.currentTab === tab.index ? root.theme.ink : root.theme.inkSecondary
                        }
                        Rectangle {
                            visible: root.screen.currentTab === tab.index
                            y: 32
                            width: tab.width
                            height: 2
                            color: root.theme.accent
                        }
                    }
                }
            }

            // The tasks: open rows, then "Completed" with its rows, then the older ones on demand.
            Column {
                id: tasksSection

                objectName: "filterTasks"
                visible: root.screen.layout === "tasks" || (root.screen.layout === "tabs" && root.screen.currentTab === 0)
                width: body.width
                topPadding: root.screen.layout === "tabs" ? 8 : 0
                bottomPadding: root.screen.layout === "tabs" ? 8 : 0

                EmptyLine {
                    objectName: "noMatchingTasks"
                    visible: root.screen.openCount === 0 && root.screen.completedCount === 0
                    text: "No tasks match this filter"
                }

                // Open rows drag by their grip within the list while it is not selecting. A filter
                // may match thousands of tasks: only the rows over the page's view are made.
                ViewportList {
                    objectName: "filterOpenRows"
                    width: tasksSection.width
                    scroller: results
                    model: root.screen.openRows

                    delegate: ListTaskRow {
                        required property QtObject row
                        required property int index

                        width: tasksSection.width
                        controller: row as TaskRowController
                        theme: root.theme
                        selection: root.screen.selection
                        drag: root.screen.drag
                        rowHeight: root.screen.narrowWindow ? 44 : 28
                        listKey: root.screen.listKey
                        listIndex: index
                        reorderable: !root.screen.selection.selecting
                        onPointerMoved: at => autoScroll.pointerAt(at)
                    }
                }

                Text {
                    objectName: "completedHeader"
                    visible: root.screen.completedCount > 0
                    width: tasksSection.width
                    leftPadding: 20
                    topPadding: 16
                    bottomPadding: 6
                    text: "Completed  " + root.screen.completedCount
                    textFormat: Text.PlainText
                    font: root.theme.textFont("sectionCaps")
                    color: root.theme.inkSecondary
                }

                ViewportList {
                    objectName: "filterCompletedRows"
                    width: tasksSection.width
                    scroller: results
                    model: root.screen.completedRows

                    delegate: ListTaskRow {
                        required property QtObject row

                        width: tasksSection.width
                        controller: row as TaskRowController
                        theme: root.theme
                        selection: root.screen.selection
                        drag: root.screen.drag
                        rowHeight: root.screen.narrowWindow ? 44 : 28
                        listKey: ""
                        listIndex: -1
                        reorderable: false
                    }
                }

                TextButton {
                    objectName: "showOlderCompleted"
                    visible: root.screen.offersShowOlder
                    x: 12
                    label: "Show older completed tasks"
                    onActivated: root.screen.showOlderCompleted()
                }
            }

            // The notes, each entering 50 ms after the one above it.
            Column {
                id: notesSection

                objectName: "filterNotes"
                visible: root.screen.layout === "notes" || (root.screen.layout === "tabs" && root.screen.currentTab === 1)
                width: body.width
                topPadding: root.screen.layout === "tabs" ? 8 : 0
                bottomPadding: root.screen.layout === "tabs" ? 8 : 0

                Repeater {
                    model: root.screen.notes

                    delegate: Item {
                        id: noteRow

                        required property var modelData
                        property real entrance: root.theme.reducedMotion ? 1 : 0

                        objectName: "filterNote"
                        width: notesSection.width
                        height: noteTitle.height + notePreview.height + 14
                        opacity: noteRow.entrance
                        Component.onCompleted: if (!root.theme.reducedMotion) noteEntrance.start()

                        SequentialAnimation {
                            id: noteEntrance

                            PauseAnimation { duration: noteRow.modelData.entranceDelay }
                            NumberAnimation { target: noteRow; property: "entrance"; to: 1; duration: 180 }
                        }
                        Text {
                            id: noteTitle

                            x: 20
                            y: 6
                            width: noteRow.width - 40
                            text: noteRow.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("rowTitle")
                            color: root.theme.ink
                        }
                        Text {
                            id: notePreview

                            x: 20
                            y: noteTitle.y + noteTitle.height + 2
                            width: noteRow.width - 40
                            visible: text !== ""
                            height: visible ? implicitHeight : 0
                            text: noteRow.modelData.preview
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                    }
                }

                EmptyLine {
                    objectName: "noMatchingNotes"
                    visible: root.screen.notes.length === 0 && root.screen.notesLimitation === ""
                    text: "No notes match this filter"
                }

                EmptyStateView {
                    objectName: "notesLimitation"
                    visible: root.screen.notes.length === 0 && root.screen.notesLimitation !== ""
                    width: notesSection.width
                    height: visible ? 220 : 0
                    model: root.screen.notesEmptyState
                    theme: root.theme
                }
            }

            EmptyStateView {
                objectName: "nothingToShow"
                visible: root.screen.layout === "nothing"
                width: body.width
                height: visible ? 260 : 0
                model: root.screen.pageEmptyState
                theme: root.theme
            }

            Item {
                width: body.width
                height: 80
            }
        }
    }

    // The control with the keys stays in view: Tab goes on down rows not made until they show.
    FocusInView { flickable: results }

    DragAutoScroll {
        id: autoScroll

        target: results
        active: root.screen.drag.dragging
    }

    // Selection mode: the bar across the bottom, Escape leaves, Ctrl+A selects every listed task.
    MultiSelectBar {
        objectName: "multiSelectBar"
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

    // The view options, under their button; a click outside closes them.
    MouseArea {
        anchors.fill: parent
        visible: optionsPanel.visible
        onClicked: optionsPanel.visible = false
    }
    FilterViewOptions {
        id: optionsPanel

        objectName: "filterOptionsPanel"
        visible: false
        width: 260
        x: Math.max(8, Math.min(root.width - width - 8, optionsButton.mapToItem(root, optionsButton.width, 0).x - width))
        y: 56
        screen: root.screen
        theme: root.theme
    }
}
