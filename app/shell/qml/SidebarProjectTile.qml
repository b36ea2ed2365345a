import QtQuick
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One project row of the tree: a top-level project (with its fold chevron and "Add sub-project")
// or a sub-project (depth 2, ring and count always shown). Hover and drag state are the row's own.
Item {
    id: tile

    required property var entry
    // From the location, not the entry: the tree's entries stay the same as the window moves between
    // pages, so its rows are not made again on each move.
    readonly property bool selected: tile.model.location === tile.entry.route
    required property SidebarModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    required property string areaId
    // The parent project's id for a sub-project, else empty.
    property string parentId: ""
    readonly property bool subproject: parentId !== ""
    readonly property bool hasSubprojects: !subproject && entry.subprojects !== undefined
                                           && entry.subprojects.length > 0
    readonly property int leftPadding: subproject ? 2 * 16 + 12 : 28
    property bool hovered: false
    property bool dragging: false
    // The row's count, ring level and spoken labels (SidebarModel.projectBadge), read apart from the
    // entry: a change of the counts leaves the tree's rows made.
    readonly property var badge: {
        tile.model.countsRevision;
        return tile.model.projectBadge(tile.entry.id);
    }

    height: body.height + 4
    opacity: dragging ? 0.5 : 1
    Behavior on opacity { NumberAnimation { duration: 150 } }

    HoverHandler {
        onHoveredChanged: tile.hovered = hovered
    }

    TreeDragHandle {
        objectName: "projectHandle_" + tile.entry.id
        x: tile.leftPadding - 9 - 16
        height: parent.height
        theme: tile.theme
        chip: chip
        shown: tile.hovered && !tile.dragging
        gripColor: tile.subproject ? tile.theme.inkTertiary : tile.theme.inkSecondary
        gripOpacity: tile.subproject ? 1 : 0.6
        onDragStarted: {
            tile.model.hapticFeedback();
            tile.dragging = true;
        }
        onDragEnded: tile.dragging = false
    }

    SidebarDragChip {
        id: chip

        theme: tile.theme
        kind: tile.subproject ? "subproject" : "project"
        itemId: tile.entry.id
        name: tile.entry.name
    }

    Rectangle {
        id: body

        objectName: "projectRow_" + tile.entry.id
        x: tile.leftPadding
        y: 2
        width: tile.width - tile.leftPadding - 12
        height: content.implicitHeight + 16
        radius: 8
        color: tile.selected ? tile.theme.selectionFill
                                   : (tile.hovered ? tile.theme.hoverOverlay : "transparent")
        Accessible.role: Accessible.Button
        Accessible.name: tile.selected ? tile.badge.selectedLabel : tile.badge.label
        activeFocusOnTab: true
        Accessible.onPressAction: tile.model.openRoute(tile.entry.route)
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                tile.model.openRoute(tile.entry.route);
                event.accepted = true;
            } else if (RowKeys.action(event.key, event.modifiers, false) === "contextMenu") {
                // The Menu key or Shift+F10: the project menu under the row.
                const at = body.mapToItem(null, 0, 0);
                tile.model.openProjectMenu(tile.entry.id, Qt.rect(at.x, at.y, body.width, body.height));
                event.accepted = true;
            }
        }

        FocusRing {
            theme: tile.theme
            shown: body.activeFocus
        }
        Accessible.selected: tile.selected

        SidebarTaskDropRegion {
            objectName: "taskDrop_project_" + tile.entry.id
            anchors.fill: parent
            model: tile.model
            theme: tile.theme
            kind: "project"
            entryId: tile.entry.id
        }

        MouseArea {
            // The project menu at the pointer: a 1 × 1 rectangle there.
            function openMenu(x: real, y: real) {
                const at = mapToItem(null, x, y);
                tile.model.openProjectMenu(tile.entry.id, Qt.rect(at.x, at.y, 1, 1));
            }

            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouseEvent => {
                if (mouseEvent.button === Qt.RightButton)
                    openMenu(mouseEvent.x, mouseEvent.y);
                else
                    tile.model.openRoute(tile.entry.route);
            }
            onPressAndHold: mouseEvent => openMenu(mouseEvent.x, mouseEvent.y)
        }

        Row {
            id: content

            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            // A chevron where the project has sub-projects, else a box as wide, so names line up.
            Item {
                width: (tile.theme.compact ? 44 : 28) + (tile.subproject ? 4 : 0)
                height: tile.theme.compact ? 44 : 28

                TreeIconButton {
                    objectName: "projectToggle_" + tile.entry.id
                    visible: tile.hasSubprojects
                    theme: tile.theme
                    codePoint: tile.entry.expanded ? 0xE353 : 0xE15F
                    label: (tile.entry.expanded ? "Collapse " : "Expand ") + tile.entry.name
                    onPressed: tile.model.toggleNode(tile.entry.id)
                }
            }

            Text {
                width: content.width - x - trailing.width
                anchors.verticalCenter: parent.verticalCenter
                text: tile.entry.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: tile.fonts.rowTitle.family
                font.pixelSize: 14
                font.bold: tile.selected
                color: tile.theme.ink
            }

            // The trailing slot: ring and count, or the add action while hovered.
            Row {
                id: trailing

                readonly property bool showAction: !tile.subproject && tile.hovered && tile.model.canAddSubproject

                width: 44
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Item {
                    width: 12
                    height: 12
                    anchors.verticalCenter: parent.verticalCenter

                    ProjectProgressRing {
                        visible: !trailing.showAction
                        tint: tile.selected ? tile.theme.accent
                                                  : (tile.entry.color !== "" ? tile.entry.color : tile.theme.inkSecondary)
                        fill: tile.badge.fill
                    }
                }

                Item {
                    width: 28
                    height: Math.max(addSub.height, countText.implicitHeight)
                    anchors.verticalCenter: parent.verticalCenter

                    TreeIconButton {
                        id: addSub

                        objectName: "addSubproject_" + tile.entry.id
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: trailing.showAction
                        theme: tile.theme
                        codePoint: 0xF537
                        label: "Add sub-project"
                        onPressed: tile.model.addSubproject(tile.entry.id)
                    }

                    Text {
                        id: countText

                        objectName: "projectCount"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !trailing.showAction && tile.badge.count >= 1
                        text: tile.badge.count
                        textFormat: Text.PlainText
                        font: tile.fonts.caption
                        color: tile.theme.inkSecondary
                    }
                }
            }
        }
    }
}
