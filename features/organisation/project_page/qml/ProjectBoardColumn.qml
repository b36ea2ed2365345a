pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.ProjectPage
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One column of a project's board: the header (collapse, the name renamed in place by a double
// click or the menu, the open count, the menu), the open cards with their drop slots, the completed
// cards, "Add task" into the column's section; or, collapsed, a narrow strip. Find tints the
// matching cards and scrolls the current match into view. The whole column takes a dragged task into its section, its
// header drags the section, and a dragged section dropped on it lands at the column's insert index.
Rectangle {
    id: root

    required property WindowTheme theme
    required property ProjectPageModel page
    required property var column
    readonly property bool isSection: root.column.sectionId !== ""
    readonly property bool taskOver: taskDrop.containsDrag && root.page.drag.acceptsGroup(root.column.listKey)
    readonly property bool sectionOver: sectionDrop.containsDrag && root.page.acceptsSectionAt(root.column.insertIndex)
    property bool renaming: false

    objectName: "boardColumn_" + (root.isSection ? root.column.sectionId : "none")
    radius: 12
    color: root.taskOver ? root.theme.accentTint
         : root.column.collapsed ? Qt.rgba(root.theme.surfaceSunken.r, root.theme.surfaceSunken.g, root.theme.surfaceSunken.b, 0.5)
         : root.theme.surfaceSunken
    border.width: 1
    border.color: root.taskOver ? root.theme.accent : root.theme.border
    Accessible.role: Accessible.Grouping
    Accessible.name: root.column.label

    function startRename() {
        if (!root.isSection || root.column.collapsed)
            return;
        rename.text = root.column.name;
        root.renaming = true;
        focusLater.restart();
    }

    Timer {
        id: focusLater

        interval: 0
        onTriggered: {
            rename.forceActiveFocus();
            rename.selectAll();
        }
    }

    Connections {
        target: root.page

        function onRenameRequested(sectionId: string) {
            if (sectionId === root.column.sectionId)
                root.startRename();
        }
    }

    // Tasks dropped on the column itself (not on a slot between cards) join its section.
    DropArea {
        id: taskDrop

        anchors.fill: parent
        keys: ["quellory/task"]
        onEntered: drag => drag.accepted = root.page.drag.acceptsGroup(root.column.listKey)
        onDropped: dropped => {
            root.page.drag.dropOnGroup(root.column.listKey);
            dropped.accept();
        }
    }

    // The collapsed strip: expand, the count, the name a quarter turn round; a tap expands.
    Column {
        visible: root.column.collapsed
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ControlIcons.chevron
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkSecondary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: String(root.column.count)
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("caption", { weight: Font.Bold })
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20
            height: stripName.implicitWidth

            Text {
                id: stripName

                anchors.centerIn: parent
                rotation: 90
                text: root.column.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                width: Math.min(implicitWidth, 240)
                color: root.theme.ink
                font: root.theme.textFont("rowTitle", { weight: Font.Bold })
            }
        }
    }

    Item {
        id: header

        visible: !root.column.collapsed
        x: 8
        y: 6
        width: root.width - 16
        height: 36
        opacity: root.page.draggedSectionId === root.column.sectionId && root.isSection ? 0.4 : 1

        HoverHandler {
            id: headerHover
        }

        // The header drags its section (not while renaming).
        MouseArea {
            id: headerArea

            property point pressedAt
            property bool dragging: false

            anchors.fill: parent
            enabled: root.isSection && !root.renaming
            // The board pans sideways; a header drag is the section's, not the board's.
            preventStealing: true
            cursorShape: root.isSection ? Qt.PointingHandCursor : Qt.ArrowCursor
            onPressed: mouse => headerArea.pressedAt = Qt.point(mouse.x, mouse.y)
            onPositionChanged: mouse => {
                if (!headerArea.dragging && Math.abs(mouse.x - headerArea.pressedAt.x) + Math.abs(mouse.y - headerArea.pressedAt.y) > 8) {
                    headerArea.dragging = true;
                    root.page.startSectionDrag(root.column.sectionId, root.width);
                    preview.Drag.active = true;
                }
                if (headerArea.dragging) {
                    const at = headerArea.mapToItem(root, mouse.x, mouse.y);
                    preview.x = at.x - preview.width / 2;
                    preview.y = at.y - 12;
                }
            }
            onReleased: {
                if (headerArea.dragging)
                    preview.Drag.drop();
                preview.Drag.active = false;
                headerArea.dragging = false;
                root.page.endSectionDrag();
            }
            onCanceled: {
                preview.Drag.active = false;
                headerArea.dragging = false;
                root.page.endSectionDrag();
            }
            onDoubleClicked: root.startRename()
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 6

            Rectangle {
                objectName: "collapseSection_" + root.column.sectionId
                visible: root.isSection
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 6
                color: collapseArea.containsMouse ? root.theme.surface : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: "Collapse section"

                Text {
                    anchors.centerIn: parent
                    rotation: 90
                    text: ControlIcons.chevron
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 16
                    color: root.theme.inkSecondary
                }
                MouseArea {
                    id: collapseArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.page.toggleSection(root.column.sectionId)
                }
                ToolTip.visible: collapseArea.containsMouse
                ToolTip.text: "Collapse section"
            }
            Text {
                id: title

                objectName: "columnName_" + (root.isSection ? root.column.sectionId : "none")
                visible: !root.renaming
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - 90)
                text: root.column.name
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
                color: root.theme.ink
                font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                ToolTip.visible: headerHover.hovered && root.isSection && !headerArea.dragging
                ToolTip.delay: 600
                ToolTip.text: "Double-click to rename"
            }
            InlineRenameField {
                id: rename

                objectName: "columnRename_" + root.column.sectionId
                visible: root.renaming
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - 90
                initialText: root.column.name
                outside: "save"
                maxLines: 2
                color: root.theme.ink
                font: root.theme.textFont("rowTitle", { weight: Font.Bold })
                onSubmitted: {
                    root.renaming = false;
                    root.page.renameSection(root.column.sectionId, rename.text);
                }
                onCancelled: root.renaming = false
            }
            Rectangle {
                objectName: "columnCount_" + (root.isSection ? root.column.sectionId : "none")
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 12
                height: 18
                radius: 9
                color: root.theme.surface

                Text {
                    id: countText

                    anchors.centerIn: parent
                    text: String(root.column.count)
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("caption", { weight: Font.Bold })
                }
            }
        }
        Rectangle {
            id: menuButton

            objectName: "columnMenu_" + root.column.sectionId
            visible: root.isSection
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 6
            opacity: headerHover.hovered || root.theme.compact ? 1 : 0
            enabled: headerHover.hovered || root.theme.compact
            color: menuArea.containsMouse ? root.theme.surface : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: "Section actions"

            Behavior on opacity {
                enabled: !root.theme.reducedMotion
                NumberAnimation { duration: 120 }
            }
            Text {
                anchors.centerIn: parent
                // The font's more_horiz glyph.
                text: "\ue5d3"
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
            }
            MouseArea {
                id: menuArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    const at = menuButton.mapToItem(null, 0, menuButton.height);
                    root.page.showColumnMenu(root.column.sectionId, Qt.rect(at.x, at.y, menuButton.width, 0));
                }
            }
        }
    }

    // The collapsed strip expands on a tap.
    MouseArea {
        visible: root.column.collapsed
        anchors.fill: parent
        onClicked: root.page.toggleSection(root.column.sectionId)
    }

    Rectangle {
        visible: !root.column.collapsed
        x: 8
        y: header.y + header.height + 2
        width: root.width - 16
        height: 1
        color: root.theme.border
    }

    Rectangle {
        id: emptyCard

        objectName: "columnEmpty_" + (root.isSection ? root.column.sectionId : "none")
        visible: !root.column.collapsed && root.column.count === 0 && (root.column.completedCount === 0 || root.page.drag.dragging)
        x: 8
        y: header.y + header.height + 10
        width: root.width - 16
        height: 44
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: root.taskOver ? root.theme.accent : root.theme.border

        Text {
            anchors.centerIn: parent
            text: "No tasks yet"
            textFormat: Text.PlainText
            color: root.taskOver ? root.theme.accent : root.theme.inkMuted
            font: root.theme.textFont("caption")
        }
    }

    // Cards made after the column was drawn (scrolled to) are tabbed where they show; a card Tab
    // reaches is scrolled into view, so the cards after it are made in turn.
    TabOrderByLayout {
        container: cardsArea.contentItem
    }
    FocusInView {
        flickable: cardsArea
    }

    // The open cards, then the completed ones (which do not drag); only those in view are made.
    ListView {
        id: cardsArea

        objectName: "columnCards_" + (root.isSection ? root.column.sectionId : "none")
        visible: !root.column.collapsed
        x: 8
        y: emptyCard.visible ? emptyCard.y + emptyCard.height + 6 : header.y + header.height + 10
        width: root.width - 16
        height: root.height - y - 8 - (addTaskRow.visible ? addTaskRow.height + 4 : 0)
        clip: true
        spacing: 6
        // The column's own keyed model: a change makes or drops only the cards it touched.
        model: root.column.cards
        boundsBehavior: Flickable.StopAtBounds
        // A dragged card's delegate must stay made until the drop: the column holds still meanwhile.
        interactive: contentHeight > height && !root.page.drag.dragging

        delegate: Rectangle {
            id: card

            required property QtObject row
            required property bool done
            required property int index
            readonly property TaskRowController controller: card.row as TaskRowController
            readonly property string taskId: card.controller ? card.controller.taskId : ""
            readonly property string findKind: root.page.boardFindKinds[card.taskId] ?? ""

            objectName: card.done ? "" : "boardCard_" + card.taskId
            width: cardsArea.width
            height: cardRow.height + 8
            radius: 10
            color: root.theme.surfaceRaised
            border.color: card.findKind === "current" ? root.theme.accent : root.theme.border

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                visible: card.findKind !== ""
                color: root.page.findTint(card.findKind)
            }
            opacity: !card.done && root.page.drag.draggedId === card.taskId && card.taskId !== "" ? 0.4 : 1

            TaskRow {
                id: cardRow

                y: 4
                width: card.width
                row: card.controller
                theme: root.theme
                rowHeight: 32
                // A press and move anywhere on an open card drags it; a click still opens it.
                dragsFromRow: !card.done
                onRowPointerPressed: at => cardDrag.rowPressed(at)
                onRowPointerMoved: at => cardDrag.rowMoved(at)
                onRowPointerReleased: at => cardDrag.rowReleased(at)
                onRowPointerCanceled: cardDrag.rowCanceled()
            }
            TaskDragHandle {
                id: cardDrag

                visible: !card.done
                anchors.fill: parent
                wholeRow: true
                rowDragEnabled: !(card.controller?.renaming ?? false)
                drag: root.page.drag
                theme: root.theme
                taskId: card.taskId
                title: card.controller ? card.controller.title : ""
                rowItem: card
            }
            TaskDropSlots {
                visible: !card.done
                anchors.fill: parent
                drag: root.page.drag
                theme: root.theme
                listKey: root.column.listKey
                listIndex: card.index
            }
        }
    }

    // The current find match, when it is one of this column's cards, is brought to 30 % from the top.
    function scrollToMatch() {
        const id = root.page.currentMatchId;
        if (id === "" || root.column.collapsed)
            return;
        const index = root.column.cards.rowOf(id);
        if (index < 0)
            return;
        // The card is made where it would show, read, and the column put back for the motion.
        const from = cardsArea.contentY;
        cardsArea.positionViewAtIndex(index, ListView.Beginning);
        const card = cardsArea.itemAtIndex(index);
        const top = card ? card.y : from;
        cardsArea.contentY = from;
        const least = cardsArea.originY;
        const most = Math.max(least, cardsArea.originY + cardsArea.contentHeight - cardsArea.height);
        matchScroll.to = Math.min(most, Math.max(least, top - cardsArea.height * 0.3));
        matchScroll.restart();
    }

    NumberAnimation {
        id: matchScroll

        target: cardsArea
        property: "contentY"
        duration: root.theme.reducedMotion ? 0 : 250
        easing.type: Easing.OutCubic
    }
    Connections {
        target: root.page

        function onFindChanged() {
            root.scrollToMatch();
        }
    }
    Component.onCompleted: root.scrollToMatch()

    // "Add task": the composer with the project and this column's section.
    Item {
        id: addTaskRow

        visible: !root.column.collapsed && root.column.addRow !== null
        x: 8
        y: root.height - height - 8
        width: root.width - 16
        height: 44

        Repeater {
            model: addTaskRow.visible ? [root.column.addRow] : []

            AddItemRow {
                required property AddItemRowModel modelData

                objectName: "columnAddTask_" + (root.isSection ? root.column.sectionId : "none")
                width: addTaskRow.width
                theme: root.theme
                model: modelData
            }
        }
    }

    // A dragged section: where it would land, on the column's edge.
    Rectangle {
        visible: sectionDrop.containsDrag
        x: root.column.edge === "leading" ? -6 : root.width + 3
        width: 3
        height: root.height
        radius: 2
        color: root.sectionOver ? root.theme.accent : root.theme.border
    }
    DropArea {
        id: sectionDrop

        anchors.fill: parent
        keys: ["quellory/section"]
        onEntered: drag => drag.accepted = root.page.acceptsSectionAt(root.column.insertIndex)
        onDropped: dropped => {
            root.page.dropSectionAt(root.column.insertIndex);
            dropped.accept();
        }
    }

    // What follows the pointer while the section is dragged: its name and open count.
    Rectangle {
        id: preview

        objectName: "sectionDragPreview"
        visible: preview.Drag.active
        z: 10
        width: root.width
        height: 40
        radius: 12
        color: root.theme.surfaceRaised
        border.color: root.theme.accent
        Drag.keys: ["quellory/section"]
        Drag.hotSpot.x: preview.width / 2
        Drag.hotSpot.y: 12

        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            text: root.column.name + "  " + root.column.count
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.theme.ink
            font: root.theme.textFont("rowTitle", { weight: Font.Bold })
        }
    }
}
