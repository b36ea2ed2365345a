pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Organisation.ProjectPage
import Quellory.Ui.Layout

// A project's board: the "No Section" column when it shows, a column per section in their order,
// then the add-section column, side by side in snapping columns. Each column (and the add-section
// column) takes a dragged section at its insert index, showing where it would land.
SnappingColumns {
    id: root

    required property ProjectPageModel page

    objectName: "projectBoard"
    count: columns.count
    hasTrailing: true
    density: "comfortable"

    Repeater {
        id: columns

        model: root.page.boardColumns

        // A column's delegate stays while its section does: a change redraws only its own cards.
        ProjectBoardColumn {
            width: column.collapsed ? 44 : root.columnWidth
            height: Math.max(root.height - root.spaceAbove - root.spaceBelow, 200)
            theme: root.theme
            page: root.page
        }
    }

    // "Add section": an idle row that turns into a name field; Enter or a press outside adds it.
    Item {
        id: addColumn

        objectName: "addSectionColumn"
        width: root.columnWidth
        height: Math.max(root.height - root.spaceAbove - root.spaceBelow, 200)
        property bool editing: false
        readonly property bool sectionOver: sectionDrop.containsDrag && root.page.acceptsSectionAt(root.page.sectionCount)

        function commit() {
            const name = field.text;
            addColumn.editing = false;
            if (root.page.addSection(name))
                field.text = "";
        }

        Rectangle {
            objectName: "addSectionRow"
            visible: !addColumn.editing
            width: parent.width
            height: 40
            radius: 10
            color: addHover.hovered || addRowFocus.activeFocus ? root.theme.surfaceSunken : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: "Add section"

            Behavior on color {
                enabled: !root.theme.reducedMotion
                ColorAnimation { duration: 150 }
            }
            HoverHandler {
                id: addHover
            }
            Item {
                id: addRowFocus

                activeFocusOnTab: true
                Keys.onReturnPressed: addColumn.start()
                Keys.onSpacePressed: addColumn.start()
            }
            Text {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "+  Add section"
                textFormat: Text.PlainText
                color: addHover.hovered || addRowFocus.activeFocus ? root.theme.ink : root.theme.inkMuted
                font: root.theme.textFont("rowTitle", { weight: Font.Medium })
            }
            MouseArea {
                anchors.fill: parent
                onClicked: addColumn.start()
            }
        }

        function start() {
            addColumn.editing = true;
            field.forceActiveFocus();
        }

        TextInput {
            id: field

            objectName: "addSectionField"
            visible: addColumn.editing
            x: 12
            width: parent.width - 24
            height: 40
            verticalAlignment: TextInput.AlignVCenter
            color: root.theme.ink
            font: root.theme.textFont("rowTitle")
            onAccepted: addColumn.commit()
            onActiveFocusChanged: if (!activeFocus && addColumn.editing) addColumn.commit()
            Keys.onEscapePressed: {
                addColumn.editing = false;
                addRowFocus.forceActiveFocus();
            }

            Text {
                visible: field.text.length === 0
                anchors.verticalCenter: parent.verticalCenter
                text: "Section name"
                textFormat: Text.PlainText
                color: root.theme.inkMuted
                font: root.theme.textFont("rowTitle")
            }
        }

        Rectangle {
            visible: sectionDrop.containsDrag
            width: 3
            height: parent.height
            radius: 2
            color: addColumn.sectionOver ? root.theme.accent : root.theme.border
        }
        DropArea {
            id: sectionDrop

            anchors.fill: parent
            keys: ["quellory/section"]
            onEntered: drag => drag.accepted = root.page.acceptsSectionAt(root.page.sectionCount)
            onDropped: dropped => {
                root.page.dropSectionAt(root.page.sectionCount);
                dropped.accept();
            }
        }
    }
}
