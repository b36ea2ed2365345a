pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.Pages
import Quellory.Notes.Row
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The area page: while the area is in the tree, its header (icon tile, name, View options, "Area
// actions"), the Tasks/Notes switch and the find bar; under them the body by the task list's state:
// placeholder rows while loading, the failure with Retry, "Area not found", the empty area, or one
// lazily built list of headings, project rows, task rows (keyed by task), note rows and muted lines.
// Selection mode lays its bar over the bottom; Ctrl+F opens the find bar.
PageScaffold {
    id: root

    // A glyph, a heading and a line, centred: the missing area's notice and the empty area's.
    component Notice: Column {
        id: notice

        property string glyph
        property string heading
        property string line

        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ControlIcons.icon(notice.glyph === "area" ? 0xEE36 : 0xE568)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 48
            color: root.theme.inkMuted
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: notice.heading
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            width: notice.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: notice.line
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
    }

    required property AreaScreenModel screen
    // The area's connections section, when the window gives one: it follows the list's last row.
    property Item connections: null

    maxContentWidth: 720
    scrollView: list

    // Only a laid-out page says how wide it is: made or taken down it has no width yet, and taking
    // that for a narrow window would lay the list out again, for taller rows, for nothing.
    // The value too holds no width of 0: the moment `when` holds, the Binding writes the value it
    // worked out before, while the page had no width yet.
    Binding {
        target: root.screen
        property: "narrowWindow"
        value: root.width > 0 && root.width < 600
        when: root.width > 0
        restoreMode: Binding.RestoreNone
    }

    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: root.visible && root.screen.headerShown
        onActivated: root.screen.openFind()
    }

    // The match is brought near a third of the way down: a jump to its place, then a short glide.
    function scrollTo(index: int) {
        list.positionViewAtIndex(index, ListView.Contain);
        const item = list.itemAtIndex(index);
        if (!item)
            return;
        const bottom = list.originY + Math.max(0, list.contentHeight - list.height);
        glide.from = list.contentY;
        glide.to = Math.max(list.originY, Math.min(item.y - list.height * 0.3, bottom));
        glide.restart();
    }

    NumberAnimation {
        id: glide

        target: list
        property: "contentY"
        duration: root.theme.reducedMotion ? 0 : 250
        easing.type: Easing.InOutCubic
    }

    Connections {
        target: root.screen

        function onFindFocusRequested() {
            findBar.field.forceActiveFocus();
        }
        function onScrollToMatch(index: int) {
            root.scrollTo(index);
        }
    }

    property Item optionsAnchor: null

    function toggleOptions() {
        optionsPopover.visible = !optionsPopover.visible;
        const button = root.optionsAnchor;
        if (!button)
            return;
        const corner = button.mapToItem(root, button.width, button.height);
        optionsPopover.x = Math.max(8, corner.x - optionsPopover.width);
        optionsPopover.y = corner.y + 6;
    }

    Column {
        id: top

        z: 2
        width: parent.width
        visible: root.screen.headerShown

        ScreenHeader {
            objectName: "areaHeader"
            width: parent.width
            theme: root.theme
            title: root.screen.title
            backFallback: "/tasks/today"
            backOnCompactOnly: true
            onBackRequested: root.screen.back()
            bottomView: Component {
                EntityTagsRow {
                    objectName: "areaTags"
                    theme: root.theme
                    tags: root.screen.tagChips
                    onOpenTagPicker: anchor => root.screen.openTagPicker(anchor)
                }
            }
            leading: Component {
                Rectangle {
                    objectName: "areaTile"
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 10
                    readonly property color tone: root.screen.color.length > 0 ? root.screen.color : root.theme.inkSecondary
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)

                    Text {
                        anchors.centerIn: parent
                        text: root.screen.iconText
                        textFormat: Text.PlainText
                        font.family: root.screen.iconFont
                        font.pixelSize: 20
                        color: parent.tone
                    }
                }
            }
            trailing: Component {
                Row {
                    spacing: 4

                    HeaderIconButton {
                        id: optionsButton

                        objectName: "areaOptionsButton"
                        visible: root.screen.tab === "tasks"
                        theme: root.theme
                        glyph: ControlIcons.icon(0xE280)
                        tooltip: "View options"
                        onActivated: root.toggleOptions()
                        showDot: root.screen.optionsActive
                        Component.onCompleted: root.optionsAnchor = optionsButton
                    }
                    HeaderIconButton {
                        id: actionsButton

                        objectName: "areaActionsButton"
                        visible: root.screen.menuOffered
                        theme: root.theme
                        // more_horiz of the icon font.
                        glyph: "\uE5D3"
                        tooltip: "Area actions"
                        onActivated: {
                            const corner = actionsButton.mapToItem(null, 0, 0);
                            root.screen.showAreaMenu(Qt.rect(corner.x, corner.y, actionsButton.width, actionsButton.height));
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: contentSwitch.height + 4

            CountSegmentedSwitch {
                id: contentSwitch

                objectName: "areaContentSwitch"
                x: 20
                width: Math.min(parent.width - 40, 360)
                model: root.screen.contentSwitch as CountSegmentedSwitchViewModel
                theme: root.theme
            }
        }

        Item {
            visible: root.screen.findOpen
            width: parent.width
            height: visible ? findBar.height + 8 : 0

            FindInList {
                id: findBar

                x: 16
                width: parent.width - 32
                theme: root.theme
                matchCount: root.screen.findCount
                currentIndex: root.screen.findIndex
                onQueryEdited: text => root.screen.setFindQuery(text)
                onNext: root.screen.findNext()
                onPrevious: root.screen.findPrevious()
                onClose: {
                    findBar.field.text = "";
                    root.screen.closeFind();
                    // The hidden field lets go of the keys: the list takes them back.
                    list.forceActiveFocus();
                }
            }
        }
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: top.visible ? top.height : 0

        Column {
            objectName: "areaLoading"
            visible: root.screen.bodyState === "loading"
            y: 8
            width: body.width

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
            objectName: "areaError"
            visible: root.screen.bodyState === "error"
            anchors.fill: parent
            model: root.screen.errorState
            theme: root.theme
        }

        Notice {
            objectName: "areaNotFound"
            visible: root.screen.bodyState === "notFound"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 360)
            glyph: "missing"
            heading: "Area not found"
            line: "This area may have been deleted"
        }

        // Rows made after the list was drawn are tabbed where they show.

        TabOrderByLayout {

            container: list.contentItem

        }


        ListView {
            id: list

            objectName: "areaList"
            visible: root.screen.bodyState === "content" || root.screen.bodyState === "empty"
            anchors.fill: parent
            // The selection bar lies over the bottom edge; the list keeps that room free.
            anchors.bottomMargin: root.screen.selection.selecting ? 64 : 0
            clip: true
            model: root.screen.itemModel
            boundsBehavior: Flickable.DragAndOvershootBounds
            reuseItems: false
            // Room after the rows for the empty area's notice and the connections section, which
            // sit there.
            bottomMargin: emptyRoom.height + listConnectionsSlot.height
            ScrollBar.vertical: AppScrollBar { theme: root.theme }

            onDragEnded: if (list.contentY < list.originY - 64) root.screen.pullToRefresh()

            delegate: Item {
                id: entry

                required property string kind
                required property string title
                required property int count
                required property string label
                required property string color
                required property string itemId
                required property QtObject row
                required property string findMark

                width: ListView.view.width
                height: entry.kind === "heading" ? heading.implicitHeight
                      : entry.kind === "project" ? projectRow.implicitHeight
                      : entry.kind === "gap" ? 16
                      : entry.kind === "row" ? taskBox.height
                      : entry.kind === "note" ? noteRow.height
                      : entry.kind === "line" ? lineText.implicitHeight + 12
                      : entry.kind === "footer" ? olderButton.height + 16
                      : 80

                // A match of the find bar: a faint tint; the current one a stronger one.
                Rectangle {
                    anchors.fill: parent
                    visible: entry.findMark !== "none"
                    radius: 8
                    color: entry.findMark === "current" ? Qt.rgba(root.theme.accent.r, root.theme.accent.g, root.theme.accent.b, 0.16)
                                                        : Qt.rgba(root.theme.accent.r, root.theme.accent.g, root.theme.accent.b, 0.06)
                }

                ListSectionHeader {
                    id: heading

                    visible: entry.kind === "heading"
                    width: parent.width
                    theme: root.theme
                    title: entry.title
                    count: entry.count > 0 ? entry.count : -1
                }

                AreaProjectRow {
                    id: projectRow

                    objectName: "areaProject_" + entry.itemId
                    visible: entry.kind === "project"
                    width: parent.width
                    theme: root.theme
                    name: entry.title
                    dotColor: entry.color
                    openTasks: entry.count
                    accessibleName: entry.label
                    onOpened: root.screen.openProject(entry.itemId)
                }

                Item {
                    id: taskBox

                    readonly property TaskRowController controller: entry.row as TaskRowController
                    readonly property bool selecting: root.screen.selection.selecting
                    readonly property bool selected: taskBox.selecting && root.screen.selection.revision >= 0
                                                     && root.screen.selection.isSelected(entry.itemId)

                    visible: entry.kind === "row" && taskBox.controller !== null
                    width: parent.width
                    height: visible ? taskRow.height : 0

                    TaskRow {
                        id: taskRow

                        width: taskBox.width
                        row: taskBox.controller
                        theme: root.theme
                        rowHeight: root.screen.rowHeight
                    }
                    // A selected row: a light tint of the text colour and a border.
                    Rectangle {
                        objectName: "areaSelectedTint_" + entry.itemId
                        visible: taskBox.selected
                        anchors.fill: parent
                        radius: 8
                        color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
                        border.width: 1
                        border.color: root.theme.border
                    }
                    // In selection mode every click picks; outside it a Ctrl or Shift click starts it.
                    ModifierClickRecognizer {
                        objectName: "areaSelectArea_" + entry.itemId
                        anchors.fill: parent
                        selecting: taskBox.selecting
                        onClicked: modifiers => root.screen.selection.click(entry.itemId, modifiers)
                    }
                }

                Item {
                    id: noteBox

                    visible: entry.kind === "note"
                    width: parent.width
                    height: visible ? noteRow.height : 0

                    // In selection mode every click picks; outside it a Ctrl or Shift click starts it.
                    NoteRow {
                        id: noteRow

                        objectName: "areaNote_" + entry.itemId
                        noteId: entry.itemId
                        width: noteBox.width
                        theme: root.theme
                        title: entry.title
                        handleGap: true
                        selectionMode: root.screen.selection.selecting
                        selected: root.screen.selection.selecting && root.screen.selection.revision >= 0
                                  && root.screen.selection.isSelected(entry.itemId)
                        onOpened: root.screen.openNote(entry.itemId)
                        onSelectClicked: modifiers => root.screen.selection.clickNote(entry.itemId, modifiers)
                        onLongPressed: root.screen.selection.selectNote(entry.itemId)
                    }
                }

                Text {
                    id: lineText

                    objectName: "areaEmptyLine"
                    visible: entry.kind === "line"
                    x: 20
                    y: 6
                    width: parent.width - 40
                    wrapMode: Text.Wrap
                    text: entry.title
                    textFormat: Text.PlainText
                    color: root.theme.inkMuted
                    font: root.theme.textFont("caption")
                }

                Pressable {
                    id: olderButton

                    objectName: "areaShowOlder"
                    visible: entry.kind === "footer"
                    enabled: !root.screen.footerLoading
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    width: olderLabel.implicitWidth + 24
                    height: olderLabel.implicitHeight + 12
                    theme: root.theme
                    label: "Show older completed tasks"
                    borderRadius: 8
                    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)
                    onActivated: root.screen.showOlder()

                    // The pressable centres what it holds.
                    Text {
                        id: olderLabel

                        text: "Show older completed tasks"
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                    }
                }
            }
        }

        // The empty area's notice after the list's (absent) rows, in the room the connections section
        // leaves. Made here rather than as the list's footer: the list could not make a component of
        // this file's in its own context, and the notice never showed.
        Item {
            id: emptyRoom

            parent: list.contentItem
            visible: list.visible && root.screen.bodyState === "empty"
            y: list.originY + list.contentHeight
            width: list.width
            height: visible ? Math.max(list.height - listConnectionsSlot.height, emptyNotice.implicitHeight + 48) : 0

            Notice {
                id: emptyNotice

                objectName: "areaEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 360)
                glyph: "area"
                heading: "Empty area"
                line: "Add a task, or start a project from the area's menu."
            }
        }

        // The connections section after the list's last row, scrolling with it.
        Item {
            id: listConnectionsSlot

            objectName: "areaConnectionsSlot"
            parent: list.contentItem
            visible: list.visible
            x: Math.max(0, (list.width - width) / 2)
            y: emptyRoom.y + emptyRoom.height
            width: Math.min(list.width - 40, 720)
            height: root.connections ? root.connections.height + 48 : 0

            Binding {
                when: root.connections !== null
                root.connections.parent: listConnectionsSlot
                root.connections.y: 24
                root.connections.width: listConnectionsSlot.width
            }
        }
    }

    // Selection mode: the bar across the bottom, Escape leaves, Ctrl+A selects every task of the area.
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

    MouseArea {
        objectName: "areaOptionsScrim"
        parent: root
        z: 1
        anchors.fill: parent
        visible: optionsPopover.visible
        onClicked: optionsPopover.visible = false
    }
    AreaOptionsPanel {
        id: optionsPopover

        objectName: "areaOptionsPopover"
        parent: root
        z: 2
        visible: false
        width: 280
        screen: root.screen
        theme: root.theme
    }
}
