pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The compact window's navigation drawer: the account card, Search, every shown destination under
// "Views", the favourites, the saved filters with "New filter", the areas with their projects and
// "New area", Tags, then Scratch Pad, AI Chat (while available) and Settings. A navigation row closes
// the drawer, then hands its destination or route to the model.
//
// It slides in over the content from the left edge above a scrim that closes it when pressed. It is
// drawn in the window's content, under the window's overlays, so the menus and dialogs its rows open
// show above it.
Item {
    id: drawer

    required property SidebarModel model
    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    readonly property var tagsEntry: model.tagsRow
    readonly property var searchEntry: model.drawerSearchRow
    readonly property real panelWidth: ShellMetrics.sidebarWidth
    // Whether Escape may close the drawer: false while an overlay above it takes the key.
    property bool escapeCloses: true
    // Whether the drawer is wanted out; `position` follows it, 0 closed to 1 fully out.
    property bool interactive: true
    property bool shown: false
    property real position: shown ? 1 : 0
    readonly property bool opened: position === 1

    visible: position > 0

    Behavior on position {
        enabled: !drawer.theme.reducedMotion

        NumberAnimation {
            duration: 220
            easing.type: Easing.OutCubic
        }
    }

    function open() {
        drawer.shown = true;
    }

    // While out the drawer has the keys: its first control takes them, Tab stays inside, and on
    // closing they go back to what had them before (the page header's Menu) unless a choice in the
    // drawer moved them on.
    property Item keysBefore: null

    function holdsKeys(item: Item): bool {
        for (let at = item; at; at = at.parent)
            if (at === panel)
                return true;
        return false;
    }

    onShownChanged: {
        if (drawer.shown) {
            drawer.keysBefore = drawer.Window.activeFocusItem;
            if (drawer.visible)
                takeKeys.restart();
        } else if (drawer.keysBefore && drawer.holdsKeys(drawer.Window.activeFocusItem)) {
            drawer.keysBefore.forceActiveFocus(Qt.TabFocusReason);
            drawer.keysBefore = null;
        }
    }

    onVisibleChanged: {
        if (drawer.visible && drawer.shown)
            takeKeys.restart();
    }

    // Once the rows are shown (an invisible row takes no keys).
    Timer {
        id: takeKeys

        interval: 0
        onTriggered: {
            const first = panel.nextItemInFocusChain(true);
            if (drawer.shown && first && drawer.holdsKeys(first))
                first.forceActiveFocus(Qt.TabFocusReason);
        }
    }

    TabKeeper {
        holder: drawer.shown ? panel : null
    }

    function close() {
        drawer.shown = false;
    }

    Shortcut {
        sequence: "Escape"
        enabled: drawer.shown && drawer.escapeCloses
        onActivated: drawer.close()
    }

    // Presses, wheel turns and hovers beside the drawer stay off the content below it.
    Rectangle {
        objectName: "drawerScrim"
        anchors.fill: parent
        color: drawer.theme.scrim
        opacity: drawer.position

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onPressed: drawer.close()
            onWheel: wheel => wheel.accepted = true
        }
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

    component Rows: Repeater {
        delegate: Component {
            DrawerNavRow {
                required property var modelData

                objectName: "navRow_" + modelData.destination
                width: drawer.panelWidth
                theme: drawer.theme
                label: modelData.label
                iconText: modelData.iconText
                selectedIconText: modelData.selectedIconText
                mirrored: modelData.mirrored && Qt.application.layoutDirection === Qt.RightToLeft
                selected: modelData.active
                count: modelData.badgeCount
                overdueCount: modelData.overdueCount
                countText: modelData.badgeText
                onTapped: drawer.openDestination(modelData.destination)
            }
        }
    }

    Rectangle {
        id: panel

        objectName: "drawerBackground"
        x: (drawer.position - 1) * drawer.panelWidth
        width: drawer.panelWidth
        height: drawer.height
        color: drawer.theme.surfaceSunken

        // Presses on the panel between its rows never reach the scrim.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        FocusInView {
            flickable: drawerContent
        }

        Flickable {
            id: drawerContent

            objectName: "drawerContent"
            anchors.fill: parent
            clip: true
            contentHeight: contentItem.childrenRect.height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                width: drawer.panelWidth

                AccountHeader {
                    width: drawer.panelWidth
                    model: drawer.model
                    theme: drawer.theme
                    onNavigating: drawer.close()
                }

                Rectangle {
                    width: drawer.panelWidth
                    height: 1
                    color: drawer.theme.divider
                }

                Item {
                    width: 1
                    height: 4
                }

                // Quick find opens over the window once the drawer has closed.
                DrawerActionRow {
                    objectName: "drawerSearch"
                    width: drawer.panelWidth
                    theme: drawer.theme
                    label: drawer.searchEntry.label
                    iconText: drawer.searchEntry.iconText
                    onTapped: {
                        drawer.close();
                        drawer.model.openSearch();
                    }
                }

                DrawerSection {
                    width: drawer.panelWidth
                    title: drawer.model.viewsTitle
                    theme: drawer.theme

                    Rows {
                        model: drawer.model.drawerRows
                    }
                }

                DrawerSection {
                    objectName: "drawerFavoritesSection"
                    visible: drawer.model.drawerFavoriteRows.length > 0
                    width: drawer.panelWidth
                    title: "Favorites"
                    theme: drawer.theme

                    Repeater {
                        model: drawer.model.drawerFavoriteRows

                        delegate: DrawerNavRow {
                            required property var modelData

                            objectName: "drawerFavoriteRow_" + modelData.entityId
                            width: drawer.panelWidth
                            theme: drawer.theme
                            label: modelData.label
                            iconText: modelData.markText
                            iconFont: modelData.markFont
                            iconColor: modelData.markColor !== "" ? modelData.markColor : "transparent"
                            mirrored: modelData.markMirrored && Qt.application.layoutDirection === Qt.RightToLeft
                            selected: modelData.active
                            offersLongPress: true
                            onTapped: drawer.openRoute(modelData.route)
                            onLongPressed: drawer.model.openFavoriteMenu(modelData.type, modelData.entityId,
                                                                         mapToItem(null, 0, 0, width, height))
                        }
                    }
                }

                DrawerSection {
                    objectName: "drawerFiltersSection"
                    width: drawer.panelWidth
                    title: "Saved Filters"
                    theme: drawer.theme

                    Repeater {
                        model: drawer.model.savedFilterRows

                        delegate: DrawerNavRow {
                            required property var modelData

                            objectName: "savedFilterRow_" + modelData.id
                            width: drawer.panelWidth
                            theme: drawer.theme
                            label: modelData.name
                            selected: drawer.model.location === modelData.route
                            offersLongPress: true
                            leading: "dot"
                            leadingColor: modelData.color !== "" ? modelData.color : drawer.theme.inkTertiary
                            onTapped: drawer.openRoute(modelData.route)
                            // The filter menu, anchored to the row.
                            onLongPressed: drawer.model.openFilterMenu(modelData.id, mapToItem(null, 0, 0, width, height), true)
                        }
                    }

                    // The editor takes over from the drawer, which closes.
                    DrawerActionRow {
                        objectName: "drawerNewFilter"
                        visible: drawer.model.collections.offersCreateFilter
                        width: drawer.panelWidth
                        theme: drawer.theme
                        label: "New filter"
                        iconText: ShellMetrics.iconText(0xF537)
                        onTapped: {
                            drawer.close();
                            drawer.model.collections.createFilter();
                        }
                    }
                }

                DrawerSection {
                    objectName: "drawerAreasSection"
                    width: drawer.panelWidth
                    title: "Areas"
                    theme: drawer.theme

                    SidebarAreasBody {
                        width: drawer.panelWidth
                        model: drawer.model
                        theme: drawer.theme
                        placeholderWidths: [120, 96, 140]

                        Column {
                            // Only the areas over the drawer's view and near it are made.
                            ViewportList {
                                width: drawer.panelWidth
                                scroller: drawerContent
                                model: drawer.model.areaRows

                                delegate: DrawerAreaGroup {
                                    required property var modelData

                                    width: drawer.panelWidth
                                    area: modelData
                                    sidebar: drawer.model
                                    location: drawer.model.location
                                    theme: drawer.theme
                                    onOpened: route => drawer.openRoute(route)
                                    onMenuRequested: (areaId, anchor) => drawer.model.openAreaMenu(areaId, anchor, true)
                                    onProjectMenuRequested: (projectId, anchor) => drawer.model.openDrawerProjectMenu(projectId, anchor)
                                }
                            }

                            DrawerActionRow {
                                objectName: "drawerNewArea"
                                width: drawer.panelWidth
                                theme: drawer.theme
                                label: "New area"
                                iconText: ShellMetrics.iconText(0xF537)
                                onTapped: drawer.model.createArea()
                            }
                        }
                    }
                }

                Item {
                    width: 1
                    height: 8
                }

                DrawerNavRow {
                    objectName: "drawerTagsRow"
                    width: drawer.panelWidth
                    theme: drawer.theme
                    label: drawer.tagsEntry.label
                    iconText: drawer.tagsEntry.iconText
                    selectedIconText: drawer.tagsEntry.selectedIconText
                    selected: drawer.tagsEntry.active
                    onTapped: drawer.openRoute(drawer.tagsEntry.route)
                }

                Rows {
                    model: drawer.model.drawerActionRows
                }

                Item {
                    width: 1
                    height: 8
                }
            }
        }
    }
}
