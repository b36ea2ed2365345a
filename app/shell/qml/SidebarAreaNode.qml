pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One area of the tree: its row (mark, name, count or add button, fold chevron, drag grip) and,
// while expanded, its top-level projects between slots that take only this area's projects.
Column {
    id: node

    required property var entry
    // From the location, not the entry: the tree's entries stay the same as the window moves between
    // pages, so its rows are not made again on each move.
    readonly property bool selected: node.model.location === node.entry.route
    required property SidebarModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    property bool hovered: false
    property bool dragging: false
    readonly property bool showsProjects: entry.expanded && entry.projects.length > 0
    // Read apart from the entry: a change of the counts leaves the tree's rows made.
    readonly property int taskCount: {
        node.model.countsRevision;
        return node.model.areaTaskCount(node.entry.id);
    }

    Item {
        id: row

        width: node.width
        height: tile.height + 4
        opacity: node.dragging ? 0.5 : 1
        Behavior on opacity { NumberAnimation { duration: 150 } }

        HoverHandler {
            onHoveredChanged: node.hovered = hovered
        }

        TreeDragHandle {
            objectName: "areaHandle_" + node.entry.id
            x: 12 - 9
            height: parent.height
            theme: node.theme
            chip: chip
            shown: node.hovered && !node.dragging
            onDragStarted: {
                node.model.hapticFeedback();
                node.dragging = true;
            }
            onDragEnded: node.dragging = false
        }

        SidebarDragChip {
            id: chip

            theme: node.theme
            kind: "area"
            itemId: node.entry.id
            name: node.entry.name
            iconText: node.entry.iconText
            iconFont: node.entry.iconFont
            iconColor: node.entry.color !== "" ? node.entry.color : node.theme.inkSecondary
        }

        Rectangle {
            id: tile

            objectName: "areaRow_" + node.entry.id
            x: 12
            y: 2
            width: row.width - 24
            height: Math.max(content.implicitHeight, 20) + 16
            radius: 8
            color: node.selected ? node.theme.selectionFill
                                       : (node.hovered ? node.theme.hoverOverlay : "transparent")
            Accessible.role: Accessible.Button
            Accessible.name: node.selected ? node.entry.selectedLabel : node.entry.label
            activeFocusOnTab: true
            Accessible.onPressAction: node.model.openRoute(node.entry.route)
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    node.model.openRoute(node.entry.route);
                    event.accepted = true;
                } else if (RowKeys.action(event.key, event.modifiers, false) === "contextMenu") {
                    // The Menu key or Shift+F10: the area menu under the row.
                    const at = tile.mapToItem(null, 0, 0);
                    node.model.openAreaMenu(node.entry.id, Qt.rect(at.x, at.y, tile.width, tile.height), false);
                    event.accepted = true;
                }
            }

            FocusRing {
                theme: node.theme
                shown: tile.activeFocus
            }
            Accessible.selected: node.selected

            SidebarTaskDropRegion {
                objectName: "taskDrop_area_" + node.entry.id
                anchors.fill: parent
                model: node.model
                theme: node.theme
                kind: "area"
                entryId: node.entry.id
            }

            MouseArea {
                // The area menu at the pointer: a zero-size rectangle there.
                function openMenu(x: real, y: real) {
                    const at = mapToItem(null, x, y);
                    node.model.openAreaMenu(node.entry.id, Qt.rect(at.x, at.y, 0, 0), false);
                }

                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: mouseEvent => {
                    if (mouseEvent.button === Qt.RightButton)
                        openMenu(mouseEvent.x, mouseEvent.y);
                    else
                        node.model.openRoute(node.entry.route);
                }
                onPressAndHold: mouseEvent => openMenu(mouseEvent.x, mouseEvent.y)
            }

            Row {
                id: content

                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    id: mark

                    width: 16
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: node.entry.iconFont
                    font.pixelSize: 16
                    text: node.entry.iconText
                    textFormat: Text.PlainText
                    color: node.selected ? node.theme.accent
                                               : (node.entry.color !== "" ? node.entry.color : node.theme.inkSecondary)
                }

                Text {
                    width: content.width - mark.width - trailing.width - 2 * content.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: node.entry.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: node.fonts.rowTitle
                    color: node.theme.ink
                }

                Row {
                    id: trailing

                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        objectName: "areaCount_" + node.entry.id
                        anchors.verticalCenter: parent.verticalCenter
                        visible: node.taskCount >= 1 && !node.hovered
                        rightPadding: 2
                        text: node.taskCount
                        textFormat: Text.PlainText
                        font: node.fonts.caption
                        color: node.theme.inkSecondary
                    }

                    TreeIconButton {
                        objectName: "addProject_" + node.entry.id
                        visible: node.model.canAddProject
                        enabled: node.hovered
                        opacity: node.hovered ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 150 } }
                        theme: node.theme
                        codePoint: 0xF537
                        label: "Add project"
                        onPressed: node.model.addProjectToArea(node.entry.id)
                    }

                    TreeIconButton {
                        objectName: "areaToggle_" + node.entry.id
                        visible: node.entry.projectCount > 0
                        theme: node.theme
                        codePoint: node.entry.expanded ? 0xE353 : 0xE15F
                        iconSize: 14
                        normalColor: node.theme.inkTertiary
                        label: (node.entry.expanded ? "Collapse " : "Expand ") + node.entry.name
                        onPressed: node.model.toggleNode(node.entry.id)
                    }
                }
            }
        }
    }

    SidebarTreeDropSlot {
        objectName: "projectSlot_" + node.entry.id + "_0"
        visible: node.showsProjects
        width: node.width
        slotIndex: 0
        kind: "project"
        indent: 16
        theme: node.theme
        onDroppedItem: itemId => node.model.dropProject(node.entry.id, "", itemId, 0)
    }

    Repeater {
        model: node.showsProjects ? node.entry.projects : []

        delegate: Column {
            id: projectBlock

            required property var modelData
            required property int index

            width: node.width

            SidebarProjectNode {
                width: node.width
                entry: projectBlock.modelData
                model: node.model
                theme: node.theme
                areaId: node.entry.id
            }

            SidebarTreeDropSlot {
                objectName: "projectSlot_" + node.entry.id + "_" + (projectBlock.index + 1)
                width: node.width
                slotIndex: projectBlock.index + 1
                kind: "project"
                indent: 16
                theme: node.theme
                onDroppedItem: itemId => node.model.dropProject(node.entry.id, "", itemId, projectBlock.index + 1)
            }
        }
    }
}
