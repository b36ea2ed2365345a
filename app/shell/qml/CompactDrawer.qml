pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell

// The compact window's navigation drawer: the search entry, every shown destination under "Views",
// then Scratch Pad, AI Chat (while available) and Settings. A tap closes the drawer, then hands the
// destination to the model.
Drawer {
    id: drawer

    required property SidebarModel model
    required property ShellTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts

    width: ShellMetrics.sidebarWidth
    edge: Qt.LeftEdge
    padding: 0

    background: Rectangle {
        objectName: "drawerBackground"
        color: drawer.theme.surfaceSunken
    }

    function openDestination(destination: string) {
        drawer.close();
        drawer.model.openDestination(destination);
    }

    component Divider: Item {
        width: drawer.width
        height: 17

        Rectangle {
            x: 16
            y: 8
            width: parent.width - 32
            height: 1
            color: drawer.theme.divider
        }
    }

    component Rows: Repeater {
        delegate: NavRow {
            required property var modelData

            x: 8
            width: drawer.width - 16
            entry: modelData
            theme: drawer.theme
            onTapped: drawer.openDestination(modelData.destination)
        }
    }

    contentItem: Flickable {
        objectName: "drawerContent"
        clip: true
        contentHeight: contentItem.childrenRect.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            width: drawer.width
            topPadding: 4
            bottomPadding: 4

            NavRow {
                objectName: "drawerSearch"
                x: 8
                width: drawer.width - 16
                entry: drawer.model.drawerSearchRow
                theme: drawer.theme
                onTapped: {
                    drawer.close();
                    drawer.model.openSearch();
                }
            }

            Divider {}

            Text {
                leftPadding: 18
                topPadding: 4
                bottomPadding: 4
                text: drawer.model.viewsTitle
                font: drawer.fonts.sectionCaps
                color: drawer.theme.inkTertiary
            }

            Rows {
                model: drawer.model.drawerRows
            }

            Divider {}

            Rows {
                model: drawer.model.drawerActionRows
            }
        }
    }
}
