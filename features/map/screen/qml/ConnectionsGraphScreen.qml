pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Connections
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The connections map: the canvas on its stage with the toolbar and notices, the resizable detail
// panel of the selected item, and the loading, error and empty states. Escape steps back; Fit all
// frames the map.
FocusScope {
    id: root

    required property ConnectionsGraphScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false
    // Off where the page around the map shows the header.
    property bool showHeader: true

    signal searchRequested
    signal menuRequested

    focus: true
    Keys.onEscapePressed: root.screen.escape()
    onWidthChanged: root.screen.setScreenWidth(root.width)

    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: root.visible && root.screen.canFind && root.screen.state === "map"
        onActivated: root.screen.openFinder()
    }
    // The screen's keys (Escape) answer as soon as it opens.
    Component.onCompleted: {
        root.screen.setScreenWidth(root.width);
        if (root.visible)
            root.forceActiveFocus();
    }
    // Opened from the map start, the map takes the keys.
    onVisibleChanged: if (root.visible) root.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "graphHeader"
        width: parent.width
        visible: root.showHeader
        height: root.showHeader ? implicitHeight : 0
        theme: root.theme
        title: "Connections"
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
    }

    // The map fills the screen's box on wide screens, where the detail panel lies over its right
    // edge and the camera keeps that width free; narrower screens end the map at the panel.
    MapStage {
        id: stage

        objectName: "graphStage"
        anchors.left: parent.left
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.right: root.screen.wide ? parent.right : panel.left
        // The card stays over a failed, empty or unavailable map: its Back is the way out.
        visible: root.screen.state !== "loading"
        // The narrow detail sheet covers the map's bottom; the card and the minimap stay above it.
        bottomInset: sheet.visible ? sheet.height : 0
        // Wide, the detail panel lies over the map's right edge.
        rightInset: root.screen.wide ? panel.width : 0

        GraphMapCanvas {
            id: canvas

            objectName: "graphCanvas"
            anchors.fill: parent
            visible: root.screen.state === "map"
            screen: root.screen
            ink: root.theme.ink
            secondaryInk: root.theme.inkSecondary
            surface: root.theme.surface
            background: root.theme.background
            shadow: root.theme.shadowTint
            dark: root.theme.dark
            Accessible.role: Accessible.Graphic
            Accessible.name: root.screen.accessibleName
            Accessible.description: root.screen.accessibleHint

            // Two fingers or a touchpad pinch zoom the map about where they are.
            PinchHandler {
                id: pinch

                property real lastScale: 1

                target: null
                onActiveChanged: pinch.lastScale = 1
                onActiveScaleChanged: {
                    if (!pinch.active)
                        return;
                    root.screen.pinch(pinch.centroid.position.x, pinch.centroid.position.y, pinch.activeScale / pinch.lastScale);
                    pinch.lastScale = pinch.activeScale;
                }
            }
        }

        // From 100 items, the whole map in small at the bottom right; a tap centres the map there.
        minimapShown: root.screen.minimapShown
        minimap: Rectangle {
            objectName: "graphMinimap"
            width: 160
            height: 120
            radius: 8
            color: Qt.alpha(root.theme.surface, 0.85)
            border.color: Qt.alpha(root.theme.ink, 0.15)
            clip: true

            GraphMinimap {
                anchors.fill: parent
                screen: root.screen
                ink: root.theme.ink
                Accessible.role: Accessible.Graphic
                Accessible.name: "Map overview"
            }
        }

        // The map card: what is shown, the way back, the finder, Fit all and the two views.
        overlay: Rectangle {
            objectName: "graphToolbar"
            width: Math.min(380, stage.width - 32)
            height: card.height + 16
            onHeightChanged: root.screen.setCardHeight(height + 16)
            Component.onCompleted: root.screen.setCardHeight(height + 16)
            radius: 12
            color: Qt.alpha(root.theme.surface, 0.96)
            border.color: root.theme.border

            Column {
                id: card

                x: 12
                y: 8
                width: parent.width - 24
                spacing: 4

                Row {
                    id: toolbarRow

                    spacing: 0

                    // With an item in focus the way back sits in the "Focused on" note instead.
                    MapToolbarButton {
                        objectName: "graphBack"
                        visible: root.screen.focusTitle.length === 0
                        theme: root.theme
                        icon: 0xF572
                        active: true
                        tooltip: root.screen.backLabel
                        onActivated: root.screen.back()
                    }
                    Text {
                        objectName: "graphSummary"
                        width: card.width - 44 * ((root.screen.focusTitle.length === 0 ? 2 : 1) + (root.screen.canFind ? 1 : 0) + (root.screen.canOpenSettings ? 1 : 0))
                        height: 44
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: root.screen.summary
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                    }
                    MapToolbarButton {
                        objectName: "graphSettings"
                        visible: root.screen.canOpenSettings
                        theme: root.theme
                        icon: 0xE683
                        active: true
                        tooltip: "Connections settings"
                        iconColor: root.screen.settingsMarked ? root.theme.accent : "transparent"
                        onActivated: root.screen.openSettings()
                    }
                    MapToolbarButton {
                        objectName: "graphFind"
                        visible: root.screen.canFind
                        theme: root.theme
                        icon: 0xE567
                        active: true
                        tooltip: "Find an item"
                        onActivated: root.screen.openFinder()
                    }
                    MapToolbarButton {
                        objectName: "graphFitAll"
                        theme: root.theme
                        icon: 0xE56B
                        active: true
                        tooltip: "Fit all"
                        onActivated: root.screen.fitAll()
                    }
                }
                Flow {
                    id: views

                    width: card.width
                    spacing: 4

                    Repeater {
                        model: [{ name: "graphOverview", label: "Overview", tip: "Group by project and area", on: root.screen.overview },
                                { name: "graphAllItems", label: root.screen.allItemsLabel, tip: "Show item map", on: !root.screen.overview }]

                        delegate: Pressable {
                            id: viewButton

                            required property var modelData
                            required property int index

                            objectName: viewButton.modelData.name
                            theme: root.theme
                            width: Math.max(44, viewText.implicitWidth + 16)
                            height: 44
                            borderRadius: 8
                            hoverColor: root.theme.surfaceSunken
                            label: viewButton.modelData.label
                            tooltip: viewButton.modelData.tip
                            Accessible.checkable: true
                            Accessible.checked: viewButton.modelData.on
                            onActivated: viewButton.index === 0 ? root.screen.showOverview() : root.screen.showAllItems()

                            Text {
                                id: viewText

                                text: viewButton.modelData.label
                                textFormat: Text.PlainText
                                color: viewButton.modelData.on ? root.theme.ink : root.theme.inkSecondary
                                font: root.theme.textFont("labelLarge", { weight: viewButton.modelData.on ? Font.Bold : Font.Medium })
                            }
                        }
                    }
                }
                // What the map leaves out or centres on, each with its remedy.
                Text {
                    objectName: "graphDensityCaption"
                    visible: text.length > 0
                    width: card.width
                    text: root.screen.densityCaption.length > 0 ? root.screen.densityCaption : root.screen.groupedCaption
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("micro", { weight: Font.Bold })
                }
                Row {
                    objectName: "graphFocusedOn"
                    visible: root.screen.focusTitle.length > 0
                    width: card.width

                    MapToolbarButton {
                        objectName: "graphFocusBack"
                        theme: root.theme
                        icon: 0xF572
                        active: true
                        tooltip: root.screen.backLabel
                        onActivated: root.screen.back()
                    }
                    Text {
                        objectName: "graphFocusedOnText"
                        width: card.width - 44
                        height: 44
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: "Focused on " + root.screen.focusTitle
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                MapNotice {
                    objectName: "graphIsolatedNote"
                    visible: root.screen.isolatedNotice.length > 0
                    width: card.width
                    theme: root.theme
                    icon: 0xE8F5
                    message: root.screen.isolatedNotice
                    actionLabel: "Show"
                    onActionTriggered: root.screen.showIsolated()
                }
                MapNotice {
                    objectName: "graphFiltersNote"
                    visible: root.screen.filtersActive
                    width: card.width
                    theme: root.theme
                    icon: 0xE152
                    message: "Filters active"
                    actionLabel: "Reset"
                    onActionTriggered: root.screen.resetFilters()
                }
            }
        }
    }

    Text {
        objectName: "graphLoading"
        anchors.centerIn: parent
        visible: root.screen.state === "loading"
        text: "Loading connections…"
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("titleMedium")
    }

    Column {
        objectName: "graphError"
        anchors.centerIn: parent
        visible: root.screen.state === "error"
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.errorText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        ThemedButton {
            objectName: "graphRetry"
            theme: root.theme
            kind: "outlined"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: root.screen.retry()
        }
    }

    Column {
        objectName: "graphEmpty"
        anchors.centerIn: parent
        visible: root.screen.state === "empty" || root.screen.state === "unavailable"
        spacing: 10

        Text {
            objectName: "graphEmptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.emptyTitle
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, root.width - 48)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.emptyText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        ThemedButton {
            objectName: "graphShowEverything"
            theme: root.theme
            kind: "filled"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.screen.emptyAction.length > 0
            height: Math.max(44, implicitHeight)
            text: root.screen.emptyAction
            onClicked: root.screen.runEmptyAction()
        }
    }

    // Top left over the map: the legend, and what the map leaves out with its remedy.
    Column {
        x: 16
        y: header.height + 16
        visible: root.screen.state === "map"
        spacing: 8

        ConnectionsLegend {
            screen: root.screen
            theme: root.theme
            availableWidth: stage.width - 32
        }

        Rectangle {
            objectName: "graphNoticeCard"
            visible: root.screen.noticeText.length > 0
            width: Math.min(360, stage.width - 32)
            height: notice.implicitHeight + 12
            radius: 8
            color: root.theme.surface
            border.color: root.theme.border

            MapNotice {
                id: notice

                objectName: "graphNotice"
                x: 10
                y: 6
                width: parent.width - 20
                theme: root.theme
                message: root.screen.noticeText
                actionLabel: root.screen.showMoreVisible ? "Show all loaded" : ""
                onActionTriggered: root.screen.showMore()
            }
        }
    }

    // Narrow, the selected item's detail rises in a sheet whose handle drags it between 0.3 and
    // 0.85 of the screen; let go at its lowest, it closes.
    Item {
        id: sheet

        objectName: "graphDetailSheet"
        visible: root.screen.sheetOpen
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.round((root.height - header.height) * root.screen.sheetFraction)

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: root.theme.surface
            border.color: root.theme.border
        }
        Item {
            id: sheetHandle

            objectName: "graphSheetHandle"
            width: parent.width
            height: 24
            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: "Resize item details"
            Accessible.onIncreaseAction: root.screen.dragSheet(root.screen.sheetFraction + 0.05)
            Accessible.onDecreaseAction: root.screen.releaseSheet(root.screen.sheetFraction - 0.05)
            Keys.onUpPressed: root.screen.dragSheet(root.screen.sheetFraction + 0.05)
            Keys.onDownPressed: root.screen.releaseSheet(root.screen.sheetFraction - 0.05)

            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 4
                radius: 2
                color: sheetHandle.activeFocus ? root.theme.accent : root.theme.border
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                preventStealing: true
                function fractionAt(mouse) {
                    const y = mapToItem(root, 0, mouse.y).y;
                    return (root.height - y) / Math.max(1, root.height - header.height);
                }
                onPositionChanged: mouse => root.screen.dragSheet(fractionAt(mouse))
                onReleased: mouse => root.screen.releaseSheet(fractionAt(mouse))
            }
        }
        ConnectionsDetailPanel {
            y: sheetHandle.height
            width: parent.width
            height: parent.height - y
            screen: root.screen
            theme: root.theme
        }
    }

    // Wide, the selected item's detail sits in a panel at the right, open only with a selection.
    ResizablePanel {
        id: panel

        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        theme: root.theme
        label: "Resize connections panel"
        panelWidth: root.screen.panelWidth
        open: root.screen.panelOpen
        onWidthRequested: width => root.screen.resizePanel(width)

        ConnectionsDetailPanel {
            // Fully closed, the panel is out of the way of screen readers too.
            visible: panel.width > 0
            width: parent.width
            height: parent.height
            screen: root.screen
            theme: root.theme
        }
    }
}
