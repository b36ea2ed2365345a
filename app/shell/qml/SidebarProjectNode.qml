pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// A top-level project with its sub-projects below it (while expanded), each between typed slots
// that take only this project's sub-projects.
Column {
    id: node

    required property var entry
    required property SidebarModel model
    required property WindowTheme theme
    required property string areaId
    readonly property bool showsChildren: entry.expanded && entry.subprojects.length > 0

    SidebarProjectTile {
        width: node.width
        entry: node.entry
        model: node.model
        theme: node.theme
        areaId: node.areaId
    }

    SidebarTreeDropSlot {
        objectName: "subprojectSlot_" + node.entry.id + "_0"
        visible: node.showsChildren
        width: node.width
        slotIndex: 0
        kind: "subproject"
        indent: 32
        theme: node.theme
        onDroppedItem: itemId => node.model.dropProject(node.areaId, node.entry.id, itemId, 0)
    }

    Repeater {
        model: node.showsChildren ? node.entry.subprojects : []

        delegate: Column {
            id: subBlock

            required property var modelData
            required property int index

            width: node.width

            SidebarProjectTile {
                width: node.width
                entry: subBlock.modelData
                model: node.model
                theme: node.theme
                areaId: node.areaId
                parentId: node.entry.id
            }

            SidebarTreeDropSlot {
                objectName: "subprojectSlot_" + node.entry.id + "_" + (subBlock.index + 1)
                width: node.width
                slotIndex: subBlock.index + 1
                kind: "subproject"
                indent: 32
                theme: node.theme
                onDroppedItem: itemId => node.model.dropProject(node.areaId, node.entry.id, itemId,
                                                                 subBlock.index + 1)
            }
        }
    }
}
