pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The wide window's navigation column: collapse button, search entry, then a scrolling list of the
// task views, favourites, "Views", saved filters, tags and areas, and the footer. Rows, badges and
// taps are the model's.
Rectangle {
    id: sidebar

    required property SidebarModel model
    required property ShellFrameModel frame
    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    // The stored collapsed flags of the collapsible sections by section name ("favorites", "views",
    // "filters", "tags", "areas"); a name without an entry is expanded.
    property var collapsedSections: ({})
    // True while the refresh a pull asked for runs; a pull meanwhile asks for nothing.
    property bool refreshing: false
    // The footer's sync button (none: the footer shows no sync button).
    property Component syncButton: null
    // The Favorites heading's button to the favourites page.
    readonly property var favoritesPageLink: model.favoritesPageLink
    // How far past the top the list has to be pulled before letting go refreshes.
    readonly property real pullThreshold: 64

    // A section heading was tapped: store the section's new flag.
    signal sectionCollapseRequested(string section, bool collapsed)
    // The list was pulled down past the top and let go: refresh everything.
    signal refreshRequested

    objectName: "sidebar"
    width: ShellMetrics.sidebarWidth
    color: theme.surfaceSunken

    // A destination row; the Inbox, Today and Tomorrow also take a dragged task (filed in the
    // Inbox, or moved to that day).
    component DestinationRow: NavRow {
        id: destinationRow

        required property var modelData
        required property SidebarModel sidebarModel

        entry: destinationRow.modelData
        active: destinationRow.sidebarModel.destinationActive(destinationRow.modelData.destination,
                                                              destinationRow.sidebarModel.location)
        onTapped: destinationRow.sidebarModel.openDestination(destinationRow.modelData.destination)

        SidebarTaskDropRegion {
            objectName: "taskDrop_" + destinationRow.modelData.destination
            // Over the row's own box, inside its margins.
            anchors.fill: parent
            anchors.margins: 1
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            model: destinationRow.sidebarModel
            theme: destinationRow.theme
            kind: destinationRow.modelData.destination
            entryId: ""
        }
    }

    component IconButton: Rectangle {
        id: button

        required property string iconText
        required property string tooltip
        property bool selected: false
        property color iconColor: selected ? sidebar.theme.primary : sidebar.theme.inkSecondary

        signal tapped

        width: sidebar.theme.rowHeight
        height: width
        radius: 6
        color: hover.containsMouse ? sidebar.theme.hoverOverlay : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: tooltip
        activeFocusOnTab: true
        Accessible.onPressAction: button.tapped()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                button.tapped();
                event.accepted = true;
            }
        }

        FocusRing {
            theme: sidebar.theme
            shown: button.activeFocus
        }

        Text {
            anchors.centerIn: parent
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 18
            text: button.iconText
            textFormat: Text.PlainText
            color: button.iconColor
        }

        MouseArea {
            id: hover

            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.tapped()
        }

        ToolTip.visible: hover.containsMouse
        ToolTip.text: tooltip
    }

    Column {
        id: header

        width: parent.width
        topPadding: 4

        // Logo, word mark and the collapse button; 10 in from either edge, 4 above the search entry.
        Item {
            width: parent.width
            height: Math.max(sidebar.theme.rowHeight, 32) + 4

            LogoPicture {
                id: logo

                objectName: "sidebarLogo"
                x: 10
                y: (parent.height - 4 - height) / 2
                width: 32
                height: 32
            }

            Text {
                objectName: "sidebarWordmark"
                anchors.left: logo.right
                anchors.leftMargin: 10
                anchors.right: collapseButton.visible ? collapseButton.left : parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: logo.verticalCenter
                text: "Quellory"
                font: sidebar.fonts.titleMedium
                color: sidebar.theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            // The 18-px glyph with 8 px around it.
            IconButton {
                id: collapseButton

                objectName: "collapseButton"
                width: 34
                height: 34
                radius: 8
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: logo.verticalCenter
                visible: sidebar.frame.offersSidebarToggle
                iconText: ShellMetrics.collapseIcon
                tooltip: sidebar.model.collapseTooltip
                onTapped: sidebar.frame.toggleSidebar()
            }
        }

        // The search field: opens quick find and shows its shortcut without owning it.
        Item {
            width: parent.width
            height: searchEntry.height + 2

            Rectangle {
                id: searchEntry

                objectName: "searchEntry"
                x: 10
                y: 2
                width: parent.width - 20
                height: Math.max(searchLabel.implicitHeight, keyCap.height) + 16
                radius: 10
                color: sidebar.theme.background
                border.width: 1
                border.color: searchMouse.containsMouse ? sidebar.theme.border : sidebar.theme.divider
                Accessible.role: Accessible.Button
                Accessible.name: sidebar.model.searchTooltip
                activeFocusOnTab: true
                Accessible.onPressAction: sidebar.model.openSearch()
                Keys.onPressed: event => {
                    if (FocusSteps.presses(event.key, event.modifiers)) {
                        sidebar.model.openSearch();
                        event.accepted = true;
                    }
                }

                FocusRing {
                    theme: sidebar.theme
                    shown: searchEntry.activeFocus
                }

                Text {
                    id: searchIcon

                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: ShellMetrics.iconFontFamily
                    font.pixelSize: 16
                    text: ShellMetrics.searchIcon
                    textFormat: Text.PlainText
                    color: sidebar.theme.inkTertiary
                }

                Text {
                    id: searchLabel

                    anchors.left: searchIcon.right
                    anchors.leftMargin: 8
                    anchors.right: keyCap.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: sidebar.model.searchText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: sidebar.fonts.bodyMedium
                    color: sidebar.theme.inkTertiary
                }

                Rectangle {
                    id: keyCap

                    objectName: "searchKeyCap"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: keyText.implicitWidth + 12
                    height: keyText.implicitHeight + 4
                    radius: 5
                    color: sidebar.theme.surfaceSunken
                    border.width: 1
                    border.color: sidebar.theme.divider

                    Text {
                        id: keyText

                        anchors.centerIn: parent
                        text: sidebar.theme.shortcutLabel("K")
                        textFormat: Text.PlainText
                        font: sidebar.fonts.caption
                        color: sidebar.theme.inkTertiary
                    }
                }

                MouseArea {
                    id: searchMouse

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: sidebar.model.openSearch()
                }

                ToolTip.visible: searchMouse.containsMouse
                ToolTip.text: sidebar.model.searchTooltip
            }
        }

        Item {
            width: 1
            height: 8
        }
    }

    Flickable {
        id: list

        anchors.top: header.bottom
        anchors.bottom: footerDivider.top
        width: parent.width
        // Set once a drag has pulled far enough; acted on when the drag ends.
        property bool pulledFarEnough: false

        objectName: "sidebarList"
        clip: true
        contentHeight: rows.height
        boundsBehavior: Flickable.DragOverBounds
        onVerticalOvershootChanged: {
            if (dragging && verticalOvershoot < -sidebar.pullThreshold)
                pulledFarEnough = true;
        }
        onDraggingChanged: {
            if (dragging || !pulledFarEnough)
                return;
            pulledFarEnough = false;
            if (!sidebar.refreshing)
                sidebar.refreshRequested();
        }

        // Tab scrolls the list on to the control it reaches, which makes the areas beyond it.
        FocusInView {
            flickable: list
        }

        Column {
            id: rows

            x: 8
            width: list.width - 16
            spacing: 1

            Repeater {
                model: sidebar.model.topRows

                delegate: DestinationRow {
                    width: rows.width
                    sidebarModel: sidebar.model
                    theme: sidebar.theme
                }
            }

            Item {
                width: rows.width
                height: 17

                Rectangle {
                    x: 8
                    y: 8
                    width: parent.width - 16
                    height: 1
                    color: sidebar.theme.divider
                }
            }

            SidebarFavoritesSection {
                width: rows.width
                collapsed: sidebar.collapsedSections["favorites"] === true
                onCollapseRequested: value => sidebar.sectionCollapseRequested("favorites", value)
                rows: sidebar.model.favoriteRows
                theme: sidebar.theme
                removable: true
                actionIconText: sidebar.favoritesPageLink.iconText
                actionLabel: sidebar.favoritesPageLink.label
                onActionTriggered: sidebar.model.openRoute(sidebar.favoritesPageLink.route)
                onOpened: route => sidebar.model.openRoute(route)
                onRemoveRequested: (type, entityId) => sidebar.model.removeFavorite(type, entityId)
                onMenuRequested: (type, entityId, anchor) => sidebar.model.openFavoriteMenu(type, entityId, anchor)
            }

            SidebarSection {
                objectName: "viewsSection"
                // A section with nothing to open is not drawn.
                visible: sidebar.model.viewRows.length > 0
                collapsed: sidebar.collapsedSections["views"] === true
                onCollapseRequested: value => sidebar.sectionCollapseRequested("views", value)
                width: rows.width
                title: sidebar.model.viewsTitle
                theme: sidebar.theme

                Repeater {
                    model: sidebar.model.viewRows

                    delegate: DestinationRow {
                        width: rows.width
                        sidebarModel: sidebar.model
                        theme: sidebar.theme
                    }
                }
            }

            SidebarFiltersSection {
                collapsed: sidebar.collapsedSections["filters"] === true
                onCollapseRequested: value => sidebar.sectionCollapseRequested("filters", value)
                visible: sidebar.model.savedFiltersShown
                width: rows.width
                model: sidebar.model
                theme: sidebar.theme
            }

            SidebarTagsSection {
                collapsed: sidebar.collapsedSections["tags"] === true
                onCollapseRequested: value => sidebar.sectionCollapseRequested("tags", value)
                visible: sidebar.model.tagsShown
                width: rows.width
                model: sidebar.model
                theme: sidebar.theme
            }

            SidebarSection {
                objectName: "areasSection"
                collapsed: sidebar.collapsedSections["areas"] === true
                onCollapseRequested: value => sidebar.sectionCollapseRequested("areas", value)
                width: rows.width
                title: "Areas"
                theme: sidebar.theme

                SidebarAreasBody {
                    width: rows.width
                    model: sidebar.model
                    theme: sidebar.theme

                    SidebarAreaList {
                        width: rows.width
                        model: sidebar.model
                        theme: sidebar.theme
                        scroller: list
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "pullRefreshIndicator"
        anchors.top: header.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: 24
        height: 24
        running: sidebar.refreshing
        visible: sidebar.refreshing
    }

    Rectangle {
        id: footerDivider

        anchors.bottom: footer.top
        width: parent.width
        height: 1
        color: sidebar.theme.divider
    }

    SidebarFooter {
        id: footer

        anchors.bottom: parent.bottom
        width: parent.width
        height: implicitHeight
        model: sidebar.model
        theme: sidebar.theme
        syncButton: sidebar.syncButton
    }
}
