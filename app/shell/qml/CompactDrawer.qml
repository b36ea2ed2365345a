pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme

// The compact window's navigation drawer: the account card, the search entry, every shown destination
// under "Views", favourites, areas, saved filters, Tags, then Scratch Pad, AI Chat (while available)
// and Settings. A tap closes the drawer, then hands the destination or route to the model.
Drawer {
    id: drawer

    required property SidebarModel model
    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    readonly property var tagsEntry: model.tagsRow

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

    function openRoute(route: string) {
        drawer.close();
        drawer.model.openRoute(route);
    }

    // An area or filter deleted from its menu here closes the drawer.
    Connections {
        target: drawer.model

        function onDrawerCloseRequested() {
            drawer.close();
        }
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

            AccountHeader {
                width: drawer.width
                model: drawer.model
                theme: drawer.theme
                onNavigating: drawer.close()
            }

            Rectangle {
                width: drawer.width
                height: 1
                color: drawer.theme.divider
            }

            Item {
                width: 1
                height: 4
            }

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
                textFormat: Text.PlainText
                font: drawer.fonts.sectionCaps
                color: drawer.theme.inkTertiary
            }

            Rows {
                model: drawer.model.drawerRows
            }

            Divider {}

            SidebarFavoritesSection {
                objectName: "drawerFavoritesSection"
                x: 8
                width: drawer.width - 16
                rows: drawer.model.drawerFavoriteRows
                theme: drawer.theme
                onOpened: route => drawer.openRoute(route)
                onMenuRequested: (type, entityId, anchor) => drawer.model.openFavoriteMenu(type, entityId, anchor)
            }

            SidebarAreasBody {
                x: 8
                width: drawer.width - 16
                model: drawer.model
                theme: drawer.theme
                placeholderWidths: [120, 96, 140]

                Column {
                    Repeater {
                        model: drawer.model.areaRows

                        // The area's own icon in its own colour.
                        delegate: SidebarFavoriteRow {
                            required property var modelData

                            objectName: "drawerAreaRow_" + modelData.id
                            width: drawer.width - 16
                            entry: ({
                                    entityId: modelData.id,
                                    label: modelData.name,
                                    markText: modelData.iconText,
                                    markFont: modelData.iconFont,
                                    markMirrored: false,
                                    markColor: modelData.color,
                                    active: modelData.active
                                })
                            theme: drawer.theme
                            onTapped: drawer.openRoute(modelData.route)
                            // The area menu, anchored to the row.
                            onContextRequested: drawer.model.openAreaMenu(modelData.id, mapToItem(null, 0, 0, width, height), true)
                        }
                    }

                    NavRow {
                        objectName: "drawerNewArea"
                        width: drawer.width - 16
                        entry: ({
                                destination: "newArea",
                                label: "New area",
                                iconText: ShellMetrics.iconText(0xF537),
                                selectedIconText: ShellMetrics.iconText(0xF537),
                                mirrored: false,
                                active: false,
                                badgeCount: 0,
                                overdueCount: 0,
                                badgeText: ""
                            })
                        theme: drawer.theme
                        onTapped: drawer.model.createArea()
                    }
                }
            }

            Repeater {
                model: drawer.model.savedFilterRows

                delegate: SidebarSavedFilterRow {
                    required property var modelData

                    x: 8
                    width: drawer.width - 16
                    entry: modelData
                    theme: drawer.theme
                    onTapped: drawer.openRoute(modelData.route)
                    // The filter menu, anchored to the row.
                    onContextRequested: drawer.model.openFilterMenu(modelData.id, mapToItem(null, 0, 0, width, height), true)
                }
            }

            NavRow {
                objectName: "drawerTagsRow"
                x: 8
                width: drawer.width - 16
                entry: drawer.tagsEntry
                theme: drawer.theme
                onTapped: drawer.openRoute(drawer.tagsEntry.route)
            }

            Rows {
                model: drawer.model.drawerActionRows
            }

            Item {
                width: 1
                height: 4
            }
        }
    }
}
