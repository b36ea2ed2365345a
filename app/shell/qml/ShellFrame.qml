pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The frame around every signed-in page. Wide (from 600): title strip, the sidebar in its
// collapsing box with its divider, the content area and the docked panels. Compact: title strip,
// the page, the bottom bar and the drawer, which the page header's menu button opens. Over the
// layout, bottom to top: the status banner above it, the assistant panel when it is open but cannot
// dock, and the floating scratch pad. Every measure and switch comes from the frame model and the
// panel layout state; the page is this item's content.
Rectangle {
    id: root

    required property ShellFrameModel frame
    required property PanelLayoutState panels
    required property SidebarModel sidebarModel
    required property BottomBarModel bottomBarModel
    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    // The routed page (the router's page stack).
    default property alias content: page.data
    // Built in the docked slots while the panel layout docks them.
    property Component detailPanel: null
    // The detail panel's state beside the page: its toggle strip shows while the panel is hidden.
    property DetailPanelDock detailDock: null
    property Component aiPanel: null
    // The connection status banner above the layout (zero height while it shows nothing).
    property Component statusBanner: null
    // The sync button in the sidebar's footer.
    property Component syncButton: null
    // The floating scratch pad of a wide window, built over every other layer while it is asked for.
    property Component scratchPad: null
    // Where a floating scratch pad made outside the frame goes (a bound component cannot be loaded).
    readonly property alias scratchPadHost: scratchPadLayer
    // The service's notice, shown above the content while it has a message.
    property NoticeBannerViewModel noticeModel: null
    readonly property bool noticeShown: !!root.noticeModel && root.noticeModel.message.length > 0
    readonly property alias drawer: drawer
    // Whether an overlay (menu, dialog, sheet) is open over the window: Escape is then its.
    property bool overlaysOpen: false

    // A theme switch applies at once: no view ever shows a blend of the two palettes.
    color: theme.background

    Binding {
        target: root.frame
        property: "windowWidth"
        value: root.width
    }

    // A panel without a view takes no width.
    Binding {
        target: root.panels
        property: "detailPanelBuilt"
        value: root.detailPanel !== null
    }

    Binding {
        target: root.panels
        property: "aiPanelBuilt"
        value: root.aiPanel !== null
    }

    // The title strip moves and maximises the window the frame is shown in.
    function attachWindow() {
        if (root.frame)
            root.frame.attachWindow(root.Window.window);
    }

    Component.onCompleted: {
        root.attachWindow();
        if (root.compactLayout)
            root.bottomBarMade = true;
    }
    Window.onWindowChanged: attachWindow()

    Item {
        id: titleStrip

        objectName: "titleStrip"
        width: root.width
        height: root.frame.titleStripHeight
        visible: height > 0

        // Over the sidebar the strip takes its colour and follows its width as it collapses, then the
        // sidebar's edge continues up to the top while it is shown.
        Rectangle {
            objectName: "titleStripSidebarPart"
            visible: root.frame.wide
            width: sidebarBox.width
            height: parent.height
            color: root.theme.surfaceSunken
        }

        Rectangle {
            objectName: "titleStripDivider"
            visible: root.frame.wide && root.frame.sidebarShown
            x: sidebarBox.width
            width: ShellMetrics.dividerWidth
            height: parent.height
            color: root.theme.divider
        }

        // Moves the window once the pointer drags past the start distance, and maximises or
        // restores it on a double click; the model leaves the window's own buttons and the expand
        // button alone.
        MouseArea {
            id: titleDragArea

            property point pressedAt
            property bool moving: false

            objectName: "titleDragArea"
            anchors.fill: parent
            onPressed: mouse => {
                pressedAt = Qt.point(mouse.x, mouse.y);
                moving = false;
            }
            onPositionChanged: mouse => {
                if (moving || Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y)
                        < Qt.styleHints.startDragDistance)
                    return;
                moving = root.frame.beginWindowDrag(pressedAt.x);
            }
            onDoubleClicked: mouse => root.frame.toggleWindowMaximized(mouse.x)
        }

        // The compact expand button: 6 px around its glyph, no fill until hovered.
        Rectangle {
            objectName: "expandButton"
            visible: root.frame.showsExpandButton
            x: ShellMetrics.titleStripExpandGap
            anchors.verticalCenter: parent.verticalCenter
            width: expandGlyph.implicitWidth + 12
            height: expandGlyph.implicitHeight + 12
            radius: 8
            color: expandMouse.containsMouse ? root.theme.hoverOverlay : "transparent"
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: root.frame.expandTooltip
            Accessible.onPressAction: root.frame.toggleSidebar()
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    root.frame.toggleSidebar();
                    event.accepted = true;
                }
            }

            FocusRing {
                theme: root.theme
                shown: parent.activeFocus
            }

            Text {
                id: expandGlyph

                anchors.centerIn: parent
                font.family: ShellMetrics.iconFontFamily
                font.pixelSize: 18
                text: ShellMetrics.expandIcon
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
            }

            MouseArea {
                id: expandMouse

                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.frame.toggleSidebar()
            }

            ToolTip.visible: expandMouse.containsMouse
            ToolTip.text: root.frame.expandTooltip
        }
    }

    Loader {
        id: bannerSlot

        objectName: "statusBannerSlot"
        y: titleStrip.height
        width: aiSlot.x
        height: item ? (item as Item).implicitHeight : 0
        active: root.statusBanner !== null
        sourceComponent: root.statusBanner
        onLoaded: (item as Item).width = Qt.binding(() => bannerSlot.width)
    }

    Item {
        id: sidebarBox

        objectName: "sidebarBox"
        // Once folded away its controls are gone for the keyboard and for screen readers too.
        visible: root.frame.wide && width > 0
        y: bannerSlot.y + bannerSlot.height
        width: root.frame.sidebarBoxWidth
        height: root.height - y
        clip: true
        enabled: root.frame.sidebarShown

        // Animates collapsing and expanding only: not while the frame first takes its width, nor
        // when the window crosses into the wide layout.
        property bool settledWide: false

        function settle() {
            settledWide = root.frame.wide;
        }

        Component.onCompleted: settleTimer.start()

        // Settles once the pending layout has been applied.
        Timer {
            id: settleTimer

            interval: 0
            onTriggered: sidebarBox.settle()
        }

        Connections {
            target: root.frame

            function onFrameChanged() {
                if (!root.frame.wide)
                    sidebarBox.settledWide = false;
                else if (!sidebarBox.settledWide)
                    settleTimer.start();
            }
        }

        Behavior on width {
            enabled: sidebarBox.settledWide && !root.theme.reducedMotion

            NumberAnimation {
                duration: ShellMetrics.collapseDurationMs
                easing.type: Easing.BezierSpline
                easing.bezierCurve: ShellMetrics.collapseCurve
            }
        }

        Sidebar {
            height: parent.height
            model: root.sidebarModel
            frame: root.frame
            theme: root.theme
            syncButton: root.syncButton
            collapsedSections: root.sidebarModel.collapsedSections
            refreshing: root.sidebarModel.refreshing
            onSectionCollapseRequested: (section, collapsed) => root.sidebarModel.setSectionCollapsed(section, collapsed)
            onRefreshRequested: root.sidebarModel.refreshAll()
        }
    }

    Rectangle {
        id: sidebarDivider

        objectName: "sidebarDivider"
        visible: root.frame.sidebarShown
        x: sidebarBox.width
        y: sidebarBox.y
        width: visible ? ShellMetrics.dividerWidth : 0
        height: sidebarBox.height
        color: root.theme.divider
    }

    Item {
        id: contentArea

        objectName: "contentArea"
        x: root.frame.wide ? sidebarDivider.x + sidebarDivider.width : 0
        y: bannerSlot.y + bannerSlot.height
        width: aiSlot.x - x
        height: root.height - y - root.frame.bottomInset
        clip: true

        // Grows to the banner's height while a notice shows and shrinks back to nothing after.
        Item {
            id: noticeSlot

            objectName: "noticeSlot"
            width: parent.width
            height: root.noticeShown && noticeBanners.count > 0 ? noticeBanners.itemAt(0).implicitHeight : 0
            clip: true

            Behavior on height {
                NumberAnimation {
                    duration: root.theme.reducedMotion ? 0 : 180
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
                }
            }

            Repeater {
                id: noticeBanners

                model: root.noticeModel ? 1 : 0

                delegate: NoticeBanner {
                    objectName: "noticeBanner"
                    visible: root.noticeShown
                    width: noticeSlot.width
                    theme: root.theme
                    model: root.noticeModel
                }
            }
        }

        Item {
            id: page

            objectName: "page"
            y: noticeSlot.height
            width: root.frame.pageWidth - detailSlot.width - detailToggle.width
            height: parent.height - y
        }

        // Shows the hidden detail panel again.
        PanelRevealStrip {
            id: detailToggle

            objectName: "detailPanelToggle"
            visible: detailToggle.width > 0
            anchors.right: detailSlot.left
            y: noticeSlot.height
            height: parent.height - y
            theme: root.theme
            shown: root.detailDock !== null && root.detailDock.toggleShown
            shortcutText: root.detailDock ? root.detailDock.toggleShortcut : ""
            onPressed: root.detailDock.showPanel()
        }

        ResizablePanel {
            id: detailSlot

            anchors.right: parent.right
            y: noticeSlot.height
            height: parent.height - y
            theme: root.theme
            label: "Resize detail panel"
            panelWidth: root.panels.detailWidth
            minimumWidth: root.panels.minDetailWidth
            maximumWidth: root.panels.maxDetailWidth
            open: root.panels.detailSlotWidth > 0
            onWidthRequested: width => root.panels.resizeDetailPanel(width)

            Loader {
                objectName: "detailSlot"
                width: parent.width
                height: parent.height
                active: detailSlot.open
                sourceComponent: root.detailPanel
            }
        }
    }

    ResizablePanel {
        id: aiSlot

        x: root.width - width
        y: titleStrip.height
        height: root.height - y
        theme: root.theme
        label: "Resize chat panel"
        panelWidth: root.panels.aiWidth
        minimumWidth: root.panels.minAiWidth
        maximumWidth: root.panels.maxAiWidth
        open: root.panels.aiSlotWidth > 0
        onWidthRequested: width => root.panels.resizeAiPanel(width)

        Loader {
            objectName: "aiSlot"
            width: parent.width
            height: parent.height
            active: aiSlot.open
            sourceComponent: root.aiPanel
        }
    }

    // The bottom bar is made the first time the layout is compact, then kept: a window that stays
    // wide never makes it. Kept rather than taken down, so that nothing still bound to it outlives it.
    property bool bottomBarMade: false
    readonly property bool compactLayout: !root.frame.wide
    onCompactLayoutChanged: if (root.compactLayout) root.bottomBarMade = true

    Repeater {
        objectName: "bottomBarLayer"
        model: root.bottomBarMade ? 1 : 0

        BottomBar {
            objectName: "bottomBar"
            visible: root.compactLayout
            y: root.height - height
            width: root.width
            model: root.bottomBarModel
            theme: root.theme
        }
    }

    // The open assistant panel that cannot dock, over a dimmed backdrop that closes it. It slides in
    // from the right edge as the backdrop darkens, and back out before it is taken down.
    Item {
        id: aiOverlay

        // 0 closed .. 1 open.
        property real motion: root.frame.aiOverlayShown ? 1 : 0
        // The width it had while open, kept while it slides out.
        property real panelWidth: root.frame.aiOverlayWidth
        readonly property real openWidth: root.frame.aiOverlayWidth

        onOpenWidthChanged: if (aiOverlay.openWidth > 0) aiOverlay.panelWidth = aiOverlay.openWidth

        objectName: "aiOverlay"
        visible: aiOverlay.motion > 0
        y: titleStrip.height
        width: aiSlot.x
        height: root.height - y
        clip: true

        Behavior on motion {
            NumberAnimation { duration: root.frame.aiOverlayMotionMs }
        }

        Rectangle {
            objectName: "aiBackdrop"
            anchors.fill: parent
            color: "black"
            opacity: root.frame.aiBackdropOpacity(aiOverlay.motion)

            MouseArea {
                anchors.fill: parent
                enabled: root.frame.aiOverlayShown
                onClicked: root.panels.closeAiPanel()
            }
        }

        Rectangle {
            objectName: "aiOverlayPanel"
            x: parent.width - width * aiOverlay.motion
            width: aiOverlay.panelWidth
            height: parent.height
            color: root.theme.surface

            Rectangle {
                width: ShellMetrics.dividerWidth
                height: parent.height
                color: root.theme.divider
            }

            // Takes the pointer so that taps on the panel never reach the backdrop.
            MouseArea {
                anchors.fill: parent
            }

            Loader {
                anchors.fill: parent
                active: aiOverlay.visible && root.aiPanel !== null
                sourceComponent: root.aiPanel
            }
        }
    }

    // The scratch pad above every other layer: floating in a wide window; in a compact one a
    // placeholder that, once drawn, hands the request over to the scratch page.
    Item {
        id: scratchPadLayer

        objectName: "scratchPadLayer"
        visible: root.frame.scratchPadFloating
        y: titleStrip.height
        width: aiSlot.x
        height: root.height - y
        clip: true

        Loader {
            anchors.fill: parent
            active: scratchPadLayer.visible && root.scratchPad !== null
            sourceComponent: root.scratchPad
        }
    }

    Repeater {
        model: root.frame.scratchPadPlaceholder ? 1 : 0

        delegate: Item {
            id: scratchPlaceholder

            objectName: "scratchPadPlaceholder"
            Component.onCompleted: if (root.Window.window) root.Window.window.update()

            Connections {
                target: scratchPlaceholder.Window.window

                function onFrameSwapped() {
                    root.frame.scratchPadPlaceholderShown();
                }
            }
        }
    }

    CompactDrawer {
        id: drawer

        objectName: "drawer"
        anchors.fill: parent
        interactive: !root.frame.wide
        escapeCloses: !root.overlaysOpen
        model: root.sidebarModel
        theme: root.theme
    }

    Connections {
        target: root.frame

        function onDrawerOpenRequested() {
            drawer.open();
        }

        // The drawer exists only in the compact layout.
        function onFrameChanged() {
            if (root.frame.wide)
                drawer.close();
        }
    }
}
