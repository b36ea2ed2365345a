pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App
import Quellory.App.Shell
import Quellory.Chat
import Quellory.Ui.Sync
import Quellory.Tasks.QuickAdd
import Quellory.Goals
import Quellory.Ui.Layout
import Quellory.Ui.Surfaces
import Quellory.Ui.Toast
import Quellory.Ui.Widgets
import Quellory.Ui.Theme
import Quellory.Updates

// The root page of the main window: the router's pages, inside the signed-in shell's frame or
// bare (splash, sign-in, onboarding), with the overlays (quick find, the "Go to…" palette, dialogs)
// over every page and the toasts over them. Views are made by
// repeaters of zero or one row rather than loaders: bound components cannot be loaded.
ApplicationWindow {
    id: root

    required property WindowContext windowContext
    readonly property WindowTheme theme: root.windowContext.theme
    readonly property PageStack pageStack: root.windowContext.pageStack
    // The side detail panel's header and its return to the daily note when the page changes.
    readonly property DetailPanelDock detailDock: root.windowContext.shell.detailDock

    title: "Quellory"
    width: 1200
    height: 800
    minimumWidth: 360
    minimumHeight: 560
    visible: true
    color: root.theme.background

    function isWithin(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // A page that opens takes the keys: the control it gave the focus to, else its first control
    // (a text field only when the page chose it, so the window's one-key shortcuts keep working).
    // An open overlay, or a text field being typed in, keeps them.
    function focusOpenedPage(page) {
        if (!page || !page.item || !page.visible || root.windowContext.overlays.count > 0)
            return
        const focused = root.activeFocusItem
        if (root.isWithin(focused, page) && focused !== page)
            return
        // Someone typing elsewhere (a new note's title, while its page is made again under its
        // id) keeps the keys.
        if (focused && focused.visible && ("cursorPosition" in focused) && !focused.readOnly)
            return
        page.forceActiveFocus()
        if (root.activeFocusItem !== page)
            return
        const first = page.nextItemInFocusChain(true)
        if (first && first !== page && root.isWithin(first, page) && !("cursorPosition" in first))
            first.forceActiveFocus(Qt.OtherFocusReason)
    }

    Binding {
        target: root.theme
        property: "windowWidth"
        value: sizeKeeper.width
    }

    // The frame and the bare pages are laid out at the last non-empty window size, so minimising
    // the window neither collapses the layout nor rebuilds it on restore.
    LastSizeKeeper {
        id: sizeKeeper

        objectName: "windowSizeKeeper"
    }

    // The "Go to…" palette's key, in the signed-in shell only (elsewhere the key stays with the
    // fields); the other window-wide keys are the context's keyboard layer.
    Shortcut {
        sequence: "Ctrl+G"
        enabled: root.windowContext.shellShown
        onActivated: root.windowContext.palettes.showGoToViewPalette()
    }

    DetailPanelComponent {
        id: detailPanelHolder

        windowContext: root.windowContext
        dock: root.detailDock
    }

    AssistantPanelComponent {
        id: assistantHolder

        windowContext: root.windowContext
    }

    SyncBannerComponent {
        id: syncBanner

        viewModel: root.windowContext.shell.syncBanner as SyncStatusBannerViewModel
        buttonModel: root.windowContext.shell.syncButton as SyncButtonViewModel
        focusColor: root.theme.accent
    }

    // Until the boot has made the router.
    Repeater {
        model: root.pageStack ? 0 : 1

        delegate: SplashPage {
            objectName: "bootSplash"
            width: root.contentItem.width
            height: root.contentItem.height
            theme: root.theme
            serviceUrl: root.windowContext.serviceUrl
        }
    }

    // The pages outside the frame (sign-in, onboarding, page not found), under the window manager's
    // own title bar.
    Item {
        id: barePages

        objectName: "barePages"
        anchors.fill: sizeKeeper
        clip: sizeKeeper.keeping
        visible: !!root.pageStack && !root.windowContext.shellShown
    }

    ShellFrame {
        id: shellFrame

        objectName: "shellFrame"
        anchors.fill: sizeKeeper
        clip: sizeKeeper.keeping
        visible: root.windowContext.shellShown
        frame: root.windowContext.shell.shellFrame as ShellFrameModel
        panels: root.windowContext.shell.panels as PanelLayoutState
        sidebarModel: root.windowContext.shell.sidebar as SidebarModel
        bottomBarModel: root.windowContext.shell.bottomBar as BottomBarModel
        theme: root.windowContext.theme
        statusBanner: syncBanner.banner
        noticeModel: root.windowContext.shell.noticeBanner as NoticeBannerViewModel
        overlaysOpen: root.windowContext.overlays.count > 0
        syncButton: syncBanner.button
        detailDock: root.detailDock
        detailPanel: detailPanelHolder.panel
        aiPanel: assistantHolder.panel

        Item {
            id: shellPages

            anchors.fill: parent
        }
    }

    // The floating scratch pad, in the frame's layer above every other one while it is asked for.
    Repeater {
        model: (root.windowContext.shell.shellFrame as ShellFrameModel).scratchPadFloating ? 1 : 0

        // Its file loads when the pad is first asked for: the window starts without compiling the
        // editor behind it.
        delegate: Loader {
            parent: shellFrame.scratchPadHost
            anchors.fill: parent
            focus: true
            Component.onCompleted: setSource(Qt.resolvedUrl("FloatingScratchPad.qml"), { windowContext: root.windowContext })
        }
    }

    // One page per router row, in the shell's frame or bare as its route says; the top one shows.
    Repeater {
        model: root.pageStack

        delegate: Item {
            id: routed

            required property string key
            required property string screen
            required property string location
            required property int shellIndex
            required property string transition
            required property int enterDuration
            required property int exitDuration
            // Popped: it plays its exit over the page below, without taking input, until the
            // stack lets it go.
            required property bool leaving
            readonly property var pageEntry: root.windowContext.pages.pageFor(routed.screen, routed.location, routed.shellIndex)
            // 0 to 1 while the page comes in; instant pages and reduced motion start at 1.
            property real entering: 1

            objectName: "routedPage"
            // Taken down: its models fall silent now, before Qt deletes its items.
            Component.onDestruction: if (root.windowContext) root.windowContext.pages.pageTakenDown(routed)
            parent: routed.pageEntry.inShell ? shellPages : barePages
            width: routed.parent ? routed.parent.width : 0
            height: routed.parent ? routed.parent.height : 0
            visible: routed.key === root.pageStack.currentKey || routed.leaving
            enabled: !routed.leaving
            z: routed.leaving ? 1 : 0
            opacity: root.pageStack.enterOpacityAt(routed.transition, routed.entering)
            transform: Translate {
                y: routed.height * root.pageStack.enterOffsetAt(routed.transition, routed.entering)
            }

            // A page made as the current one (pushed, or the target of a go) comes in by its kind.
            Component.onCompleted: {
                const duration = root.theme.reducedMotion ? 0
                               : routed.transition === "standard" ? root.theme.overlayInDuration
                               : routed.enterDuration;
                if (routed.visible && duration > 0) {
                    enterAnimation.duration = duration;
                    enterAnimation.start();
                }
            }

            // The exit runs the entrance back to its start.
            onLeavingChanged: {
                if (!routed.leaving)
                    return
                enterAnimation.stop()
                exitAnimation.duration = routed.transition === "standard" ? root.theme.overlayOutDuration
                                                                          : routed.exitDuration
                exitAnimation.start()
            }

            NumberAnimation {
                id: exitAnimation

                objectName: "pageExitAnimation"
                target: routed
                property: "entering"
                to: 0
            }

            NumberAnimation {
                id: enterAnimation

                target: routed
                property: "entering"
                from: 0
                to: 1
            }

            // The pages the feature modules draw, each from its feature's own QML file: made for
            // the router row's view (and location, where the module asks for it), given the theme
            // and the host it reaches its model through.
            Repeater {
                model: {
                    const key = root.windowContext.pages.featurePageKey(routed.pageEntry.view, routed.location)
                    return key.length > 0 ? [key] : []
                }

                delegate: Loader {
                    id: featurePage

                    required property string modelData

                    width: routed.width
                    height: routed.height
                    // A loader is a focus scope: its page's own focus choice counts only while it has focus.
                    focus: true
                    onLoaded: root.focusOpenedPage(featurePage)
                    Component.onCompleted: featurePage.setSource(
                        root.windowContext.pages.featurePageSource(routed.pageEntry.view),
                        { theme: root.theme,
                          host: root.windowContext.pages.createPageHost(featurePage, routed.pageEntry.view, routed.location) })
                }
            }

            Repeater {
                model: routed.pageEntry.view === "splash" ? 1 : 0

                delegate: SplashPage {
                    width: routed.width
                    height: routed.height
                    theme: root.theme
                    serviceUrl: root.windowContext.serviceUrl
                }
            }

            Repeater {
                model: routed.pageEntry.view === "notFound" ? 1 : 0

                delegate: NotFoundPage {
                    width: routed.width
                    height: routed.height
                    windowContext: root.windowContext
                    theme: root.windowContext.theme
                }
            }

            Repeater {
                model: routed.pageEntry.view === "placeholder" ? 1 : 0

                delegate: PlaceholderPage {
                    width: routed.width
                    height: routed.height
                    theme: root.theme
                    title: routed.pageEntry.title
                }
            }
        }
    }

    // The floating "Add task" of narrow windows, over the pages and under the surfaces; it steps
    // aside while the navigation drawer is out. Made with the shell, for the signed-in user's
    // container.
    Repeater {
        model: root.windowContext.shellShown ? 1 : 0

        delegate: Item {
            id: floatingLayer

            width: root.contentItem.width
            height: root.contentItem.height
            visible: !shellFrame.drawer.visible

            FloatingAddTaskButton {
                model: root.windowContext.pages.createFeaturePanel("floatingAddTask", floatingLayer, "", "") as FloatingAddTaskModel
                theme: root.theme
                bottomInset: (root.windowContext.shell.shellFrame as ShellFrameModel)?.bottomInset ?? 0
            }
        }
    }

    // The assistant's floating button and the notice of a reply waiting for an answer.
    Repeater {
        model: root.windowContext.shellShown ? 1 : 0

        delegate: AssistantFloatLayer {
            id: assistantFloat

            readonly property PanelLayoutState panels: root.windowContext.shell.panels as PanelLayoutState

            width: root.contentItem.width
            height: root.contentItem.height
            visible: !shellFrame.drawer.visible
            theme: root.theme
            model: root.windowContext.pages.createFeaturePanel("assistantFloat", assistantFloat, "", "") as AssistantFloatModel
            compact: root.contentItem.width < 600
            focusMode: assistantFloat.panels ? assistantFloat.panels.focusMode : false
            rightInset: assistantFloat.panels ? assistantFloat.panels.aiSlotWidth + assistantFloat.panels.detailSlotWidth : 0
            bottomInset: (root.windowContext.shell.shellFrame as ShellFrameModel)?.bottomInset ?? 0
            Binding {
                target: assistantFloat.model
                property: "panelOpen"
                value: assistantFloat.panels ? assistantFloat.panels.aiOpen : false
            }
            Connections {
                target: assistantFloat.model

                function onOpenPanelRequested() {
                    assistantFloat.panels.openAiPanel();
                }
                function onTogglePanelRequested() {
                    assistantFloat.panels.toggleAiPanel();
                }
            }
        }
    }

    OverlayHost {
        objectName: "overlayHost"
        width: root.contentItem.width
        height: root.contentItem.height
        stack: root.windowContext.overlays
        surfaces: root.windowContext.surfaces
        theme: root.theme
        // Made when first opened: the window starts without compiling these.
        componentUrls: root.windowContext.pages.overlayComponentUrls()
    }

    // A completed goal's celebration, above every screen and overlay: its host follows the goals
    // from the start, the overlay is made while a celebration shows and takes the keys when made.
    readonly property GoalCelebrationHostModel goalCelebrationHost:
        root.windowContext.pages.createFeaturePanel("goalCelebration", root, "", "") as GoalCelebrationHostModel

    Repeater {
        model: root.goalCelebrationHost && root.goalCelebrationHost.shown ? 1 : 0

        GoalCelebrationOverlay {
            width: root.contentItem.width
            height: root.contentItem.height
            host: root.goalCelebrationHost
            theme: root.theme
        }
    }

    // The update banner or the "Update required" screen, over every page and overlay.
    UpdateOverlay {
        objectName: "updateOverlay"
        width: root.contentItem.width
        height: root.contentItem.height
        theme: root.theme
        model: root.windowContext.shell.updateOverlay as UpdateOverlayModel
        bottomInset: root.windowContext.shellShown ? ((root.windowContext.shell.shellFrame as ShellFrameModel)?.bottomInset ?? 0) : 0
    }

    // Turns level-ups and new achievements into toasts while the window shows.
    Item {
        objectName: "gamificationToastHost"
        readonly property QtObject presenter: root.windowContext.pages.createFeaturePanel("gamificationToasts", this, "", "")
    }

    Repeater {
        model: root.windowContext.toasts ? 1 : 0

        delegate: ToastHost {
            width: root.contentItem.width
            height: root.contentItem.height
            presenter: root.windowContext.toasts
            theme: root.windowContext.theme
        }
    }
}
