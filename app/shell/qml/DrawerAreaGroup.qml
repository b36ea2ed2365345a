pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// An area of the drawer: its row, then its projects 20 px in (their sub-projects 20 further), each
// with its progress ring and its count when it has open tasks. A long press on the area row asks for
// the area menu, on a project row for the project's menu.
Column {
    id: group

    // {id, name, iconText, iconFont, color, route, projects} (SidebarModel.areaRows).
    required property var area
    // The window's location: a row is selected at its own page only, not below it. The entries do not
    // say it, so a move between pages keeps the drawer's rows and changes only two of them.
    required property string location
    required property WindowTheme theme
    // Where the project rows read their counts (SidebarModel.projectBadge), apart from the entries.
    required property SidebarModel sidebar

    signal opened(string route)
    signal menuRequested(string areaId, rect anchor)
    signal projectMenuRequested(string projectId, rect anchor)

    DrawerNavRow {
        id: areaRow

        objectName: "drawerAreaRow_" + group.area.id
        width: group.width
        theme: group.theme
        label: group.area.name
        iconText: group.area.iconText
        iconFont: group.area.iconFont
        iconColor: group.area.color !== "" ? group.area.color : "transparent"
        selected: group.location === group.area.route
        offersLongPress: true
        onTapped: group.opened(group.area.route)
        onLongPressed: group.menuRequested(group.area.id, areaRow.mapToItem(null, 0, 0, areaRow.width, areaRow.height))
    }

    Repeater {
        model: group.area.projects

        delegate: DrawerNavRow {
            id: projectRow

            required property var modelData
            readonly property var badge: {
                group.sidebar.countsRevision;
                return group.sidebar.projectBadge(projectRow.modelData.id);
            }

            objectName: "drawerProjectRow_" + modelData.id
            x: 20 * (modelData.depth + 1)
            width: group.width - x
            theme: group.theme
            label: modelData.name
            selected: group.location === projectRow.modelData.route
            count: projectRow.badge.openCount
            countText: projectRow.badge.countText
            leading: "ring"
            ringFill: projectRow.badge.fill
            leadingColor: modelData.color !== "" ? modelData.color : group.theme.inkSecondary
            offersLongPress: true
            onTapped: group.opened(modelData.route)
            onLongPressed: group.projectMenuRequested(projectRow.modelData.id,
                                                      projectRow.mapToItem(null, 0, 0, projectRow.width, projectRow.height))
        }
    }
}
