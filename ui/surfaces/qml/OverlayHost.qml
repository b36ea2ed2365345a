pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Draws the window's overlay stack, bottom first: a barrier and a panel for each open overlay.
// Which overlays are open, their sizes and placement, and what Escape or a barrier click does are
// decided by the stack and the surfaces object; this file only lays them out.
Item {
    id: host

    required property OverlayStack stack
    required property Surfaces surfaces
    required property WindowTheme theme
    // Content components by name. Each gets `overlayId` and `content` (the content properties), and
    // `stack` and `theme` when it has such properties.
    property var components: ({})
    // Content files by name, made into components on first use and kept: the window starts without
    // compiling every surface it may never open. Each file's own components stay bound to it.
    property var componentUrls: ({})
    property var madeComponents: ({})
    // The contents drawn here by name: the confirm and alert dialogs, the choice menu and the styled
    // popup menu.
    readonly property var builtInViews: ({
            AlertDialog: "AlertDialogView.qml",
            ChoiceMenu: "ChoiceMenuView.qml",
            StyledMenu: "StyledMenuView.qml"
        })

    // The last two items that had the keyboard focus: an overlay's opener is whichever of them
    // lies outside it when it is made.
    readonly property Item focusedItem: host.Window.activeFocusItem
    property Item currentFocus: null
    property Item previousFocus: null

    function contentComponent(name) {
        if (components[name])
            return components[name]
        const url = componentUrls[name]
        if (!url)
            return null
        if (!madeComponents[name])
            madeComponents[name] = Qt.createComponent(url, Component.PreferSynchronous, host)
        return madeComponents[name]
    }

    // Tab and Shift+Tab stay inside the topmost overlay: a step of the focus chain out of it goes
    // on around the chain to the overlay's next control instead.
    function keepTabInside(before, after) {
        const top = overlays.count > 0 ? overlays.itemAt(overlays.count - 1) : null
        // A closing overlay is disabled (enabled: !closing) and no longer keeps the keys.
        if (!top || !top.enabled || !before || !after || !host.isWithin(before, top) || host.isWithin(after, top))
            return
        const forward = before.nextItemInFocusChain(true) === after
        if (!forward && before.nextItemInFocusChain(false) !== after)
            return
        let next = after
        for (let step = 0; step < 500 && next && !host.isWithin(next, top); ++step)
            next = next.nextItemInFocusChain(forward)
        if (next && next !== after)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // The item that had the keys before the latest focus change, for keepTabInside.
    property Item lastFocus: null
    // The name of the last control of the top overlay that had the keys.
    property string lastOverlayControl: ""
    Connections {
        target: host.Window.window
        function onActiveFocusItemChanged() {
            const before = host.lastFocus
            const now = host.Window.activeFocusItem
            host.lastFocus = now
            host.keepTabInside(before, now)
            // A control of the open overlay that is rebuilt while it has the keys (a picker's day
            // that was just chosen) drops them to its scope: they go to the control made in its place.
            const top = overlays.count > 0 ? overlays.itemAt(overlays.count - 1) : null
            if (!top || !top.enabled || !now || !host.isWithin(now, top))
                return
            if (now.activeFocusOnTab && now.objectName !== "") {
                host.lastOverlayControl = now.objectName
            } else if (!now.activeFocusOnTab && host.lastOverlayControl !== "") {
                refocus.name = host.lastOverlayControl
                refocus.restart()
            }
        }
    }

    onFocusedItemChanged: {
        host.previousFocus = host.currentFocus
        host.currentFocus = host.focusedItem
    }

    function isWithin(item, ancestor) {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }

    // A closing overlay hands the keys back to what opened it at once, not after its exit; focus
    // that has moved on elsewhere (a newer overlay) is left where it is.
    function returnFocus(overlay) {
        const focused = host.Window.activeFocusItem
        const stray = !focused || focused === host.Window.contentItem || host.isWithin(focused, overlay)
        if (stray && overlay.opener && overlay.opener.visible && !host.isWithin(overlay.opener, overlay))
            overlay.opener.forceActiveFocus()
        // What the overlay chose may rebuild its opener (a chip showing the new value): the keys
        // then go to the control that took its place, found by its name.
        if (overlay.openerName !== "") {
            refocus.name = overlay.openerName
            refocus.restart()
        }
    }

    function findShown(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = host.findShown(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Timer {
        id: refocus

        property string name: ""

        interval: 50
        onTriggered: {
            const focused = host.Window.activeFocusItem
            if (focused && focused.activeFocusOnTab)
                return
            let top = null
            for (let i = overlays.count - 1; i >= 0 && !top; --i) {
                const item = overlays.itemAt(i)
                if (item && item.enabled)
                    top = item
            }
            const found = host.findShown(top ? top : host.Window.contentItem, refocus.name)
            if (found)
                found.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Shortcut {
        sequence: "Escape"
        enabled: host.stack.count > 0
        onActivated: host.stack.escape()
    }

    Repeater {
        id: overlays

        model: host.stack

        delegate: Item {
            id: overlay

            required property int overlayId
            required property string kind
            required property string component
            required property var properties
            required property bool barrier
            required property string barrierLabel
            // Closed: its exit plays, it takes no input, and it goes when the stack removes it.
            required property bool closing
            // What had the keys when it was made, and its name should it be rebuilt meanwhile.
            property Item opener: null
            property string openerName: ""
            // The barrier's share of its colour: faded out with the exit.
            property real shown: 1

            objectName: "overlay"
            width: host.width
            height: host.height
            enabled: !overlay.closing
            // Tab and Shift+Tab go round the open overlay's own controls, also from a text editor.
            readonly property bool keepsTabInside: !overlay.closing

            TabKeeper {
                holder: overlay.closing ? null : overlay
            }

            Component.onCompleted: {
                overlay.opener = host.isWithin(host.currentFocus, overlay) ? host.previousFocus : host.currentFocus
                overlay.openerName = overlay.opener ? overlay.opener.objectName : ""
                // The newest overlay takes the keys, also from an opener that holds them (a focus
                // request alone yields to the item that has the focus already).
                loader.forceActiveFocus()
            }
            Component.onDestruction: {
                if (!overlay.closing)
                    host.returnFocus(overlay)
            }
            onClosingChanged: {
                if (!overlay.closing)
                    return
                host.returnFocus(overlay)
                enterFade.stop()
                enterGrowth.stop()
                exit.start()
            }

            // The exit on the reverse of the entrance curve: everything fades, a popover shrinks
            // back towards its anchor and a sheet drops below the window's edge.
            ParallelAnimation {
                id: exit

                readonly property int duration: overlay.properties.exitDuration ?? 0

                NumberAnimation {
                    target: panel
                    property: "opacity"
                    to: 0
                    duration: exit.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }
                NumberAnimation {
                    target: overlay
                    property: "shown"
                    to: 0
                    duration: exit.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }
                NumberAnimation {
                    target: panel
                    property: "growth"
                    to: overlay.kind === "popover" ? 0.96 : 1
                    duration: exit.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }
                NumberAnimation {
                    target: panel
                    property: "drop"
                    to: overlay.kind === "sheet" ? 1 : 0
                    duration: exit.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }
            }

            Rectangle {
                objectName: "overlayBarrier"
                anchors.fill: parent
                visible: overlay.barrier
                opacity: overlay.shown
                color: overlay.kind === "dialog" || overlay.kind === "sheet" ? host.theme.scrim : "transparent"
                // Not a control a screen reader offers: Escape closes the overlay, and a
                // window-sized "Dismiss" button would be read before what the overlay holds.
                Accessible.ignored: true

                MouseArea {
                    anchors.fill: parent
                    onClicked: host.stack.barrierClicked(overlay.overlayId)
                }
            }

            // The panel's shadow (shadowLarge) behind it, its blur drawn as six widening rings of a
            // sixth of the colour each, so it fades out instead of ending in a hard edge; a
            // frameless dialog's content draws its own box and shadow.
            Repeater {
                model: panel.framed ? (host.theme.shadowLarge ?? []) : []

                Item {
                    id: shadowLayer

                    required property var modelData

                    // The shadow grows with the panel, about the panel's own origin.
                    transform: Scale {
                        origin.x: panel.x + grow.origin.x
                        origin.y: panel.y + grow.origin.y
                        xScale: grow.xScale
                        yScale: grow.yScale
                    }

                    Repeater {
                        model: 6

                        Rectangle {
                            id: ring

                            objectName: "shadowRing"
                            required property int index
                            // Not named `grow`: a bare name finds the id of the panel's Scale first.
                            readonly property real spread: shadowLayer.modelData.spreadRadius
                                                           + shadowLayer.modelData.blurRadius * (ring.index + 1) / 12

                            x: panel.x + shadowLayer.modelData.offsetX - ring.spread
                            y: panel.y + shadowLayer.modelData.offsetY - ring.spread
                            width: panel.width + 2 * ring.spread
                            height: panel.height + 2 * ring.spread
                            radius: panel.radius + ring.spread
                            color: Qt.alpha(shadowLayer.modelData.color, shadowLayer.modelData.color.a / 6)
                            opacity: panel.opacity
                        }
                    }
                }
            }

            Rectangle {
                id: panel

                // Dialogs shown through the plain dialog helper bring their own look.
                readonly property bool framed: overlay.properties.framed !== false
                readonly property var surfaceFrame: (overlay.properties.contentProperties ?? ({})).surfaceFrame ?? ({})
                readonly property bool drawsFrame: surfaceFrame.frame === "surfaceFrame"
                readonly property var popover: overlay.kind === "popover"
                    ? host.surfaces.popoverFrame(overlay.overlayId, Qt.size(host.width, host.height),
                                                 Qt.size(overlay.properties.width, body.implicitHeight))
                    : ({})
                // A popup menu opens at its point, kept inside the window.
                readonly property point menuOrigin: overlay.kind !== "menu" ? Qt.point(0, 0)
                    : host.surfaces.menuFrameOrigin(overlay.properties.position ?? ({}), Qt.size(panel.width, panel.height),
                                                    Qt.size(host.width, host.height))

                objectName: "overlayPanel"
                color: panel.framed && !overlay.properties.borderless ? host.theme.surface : "transparent"
                border.color: host.theme.divider
                border.width: panel.framed && !overlay.properties.borderless ? 1 : 0
                radius: overlay.kind === "dialog" ? 16 : 12
                clip: true
                width: {
                    switch (overlay.kind) {
                    case "popover": return panel.popover.width ?? 0
                    case "sheet": return host.width
                    case "dialog": return Math.min(overlay.properties.maxWidth ?? loader.implicitWidth,
                                                   Math.max(0, host.width - 48))
                    default: return Math.max(loader.implicitWidth, 160)
                    }
                }
                // Never taller than the window (a dialog keeps 24 free above and below, a menu 8);
                // longer content scrolls inside.
                height: overlay.kind === "popover" ? (panel.popover.height ?? 0)
                                                   : Math.min(body.implicitHeight,
                                                              Math.max(0, host.height - (overlay.kind === "dialog" ? 48
                                                                                         : overlay.kind === "sheet" ? 0 : 16)))
                x: {
                    switch (overlay.kind) {
                    case "popover": return panel.popover.x ?? 0
                    case "sheet": return 0
                    case "dialog": return (host.width - width) / 2
                    default: return panel.menuOrigin.x
                    }
                }
                y: {
                    switch (overlay.kind) {
                    case "popover": return panel.popover.y ?? 0
                    case "sheet": return host.height - height + panel.drop * height
                    case "dialog": return (host.height - height) / 2
                    default: return panel.menuOrigin.y
                    }
                }

                // Entrance on the overlay curve; zero durations under reduced motion. A popover also
                // grows from 0.96 out of its anchor (the placement's origin).
                // 0 in place, 1 below the window's edge (a sheet's exit).
                property real drop: 0

                NumberAnimation on opacity {
                    id: enterFade

                    from: 0
                    to: 1
                    duration: overlay.properties.enterDuration ?? 0
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }
                transform: Scale {
                    id: grow

                    origin.x: panel.width * ((panel.popover.originX ?? 0) + 1) / 2
                    origin.y: panel.height * ((panel.popover.originY ?? 0) + 1) / 2
                    xScale: overlay.kind === "popover" ? panel.growth : 1
                    yScale: overlay.kind === "popover" ? panel.growth : 1
                }
                property real growth
                // Where the popover grows from, in its own box (for tests and tools).
                readonly property point growthOrigin: Qt.point(grow.origin.x, grow.origin.y)
                NumberAnimation on growth {
                    id: enterGrowth

                    running: overlay.kind === "popover"
                    from: (overlay.properties.enterDuration ?? 0) > 0 ? 0.96 : 1
                    to: 1
                    duration: overlay.properties.enterDuration ?? 0
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }

                MouseArea {
                    // Clicks on the panel never reach the barrier below it.
                    anchors.fill: parent
                }

                // The dialog and sheet frame: the sheet's handle, the title row with "Close", then
                // the content with its padding.
                Column {
                    id: frameHead

                    visible: panel.drawsFrame
                    width: parent.width
                    height: visible ? implicitHeight : 0

                    Item {
                        visible: overlay.kind === "sheet"
                        width: parent.width
                        height: visible ? 20 : 0

                        Rectangle {
                            objectName: "sheetDragHandle"
                            y: 12
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 36
                            height: 4
                            radius: 2
                            color: host.theme.border
                        }
                    }
                    Item {
                        width: parent.width
                        height: titleRow.height + (overlay.kind === "sheet" ? 8 : 16) + 8

                        Row {
                            id: titleRow

                            x: 20
                            y: overlay.kind === "sheet" ? 8 : 16
                            width: parent.width - 28

                            Text {
                                objectName: "surfaceTitle"
                                width: parent.width - closeButton.width
                                anchors.verticalCenter: parent.verticalCenter
                                text: panel.surfaceFrame.title ?? ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: host.theme.textFont("dialogTitle")
                                color: host.theme.ink
                            }
                            Item {
                                id: closeButton

                                objectName: "surfaceCloseButton"
                                width: 44
                                height: 44
                                activeFocusOnTab: true
                                Accessible.role: Accessible.Button
                                Accessible.name: "Close"
                                Accessible.onPressAction: host.surfaces.requestClose(overlay.overlayId)
                                Keys.onReturnPressed: host.surfaces.requestClose(overlay.overlayId)
                                Keys.onSpacePressed: host.surfaces.requestClose(overlay.overlayId)

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 22
                                    color: closeMouse.pressed ? host.theme.pressedOverlay
                                         : closeMouse.containsMouse ? host.theme.hoverOverlay : "transparent"
                                    border.width: closeButton.activeFocus ? 2 : 0
                                    border.color: host.theme.accent
                                }
                                Text {
                                    anchors.centerIn: parent
                                    text: host.theme.iconText(0xF647)
                                    textFormat: Text.PlainText
                                    font.family: host.theme.iconFontFamily
                                    font.pixelSize: 18
                                    color: host.theme.inkSecondary
                                }
                                MouseArea {
                                    id: closeMouse

                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: host.surfaces.requestClose(overlay.overlayId)
                                }
                            }
                        }
                    }
                }

                Item {
                    id: body

                    readonly property var padding: panel.drawsFrame ? (panel.surfaceFrame.contentPadding ?? ({})) : ({})
                    implicitHeight: frameHead.height + loader.implicitHeight + (padding.top ?? 0) + (padding.bottom ?? 0)
                    width: parent.width
                    height: parent.height
                }

                Flickable {
                    objectName: "overlayScroller"
                    anchors.fill: parent
                    anchors.topMargin: frameHead.height + (body.padding.top ?? 0)
                    anchors.bottomMargin: body.padding.bottom ?? 0
                    anchors.leftMargin: body.padding.left ?? 0
                    anchors.rightMargin: body.padding.right ?? 0
                    contentWidth: width
                    contentHeight: loader.implicitHeight
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Loader {
                        id: loader

                        // The built-in dialog is loaded by URL with its properties; the caller's
                        // components get theirs once loaded.
                        function contentProperties() {
                            return {
                                overlayId: overlay.overlayId,
                                content: overlay.properties.contentProperties
                            }
                        }

                        width: parent.width
                        // The newest overlay's loader takes the focus scope, so its content gets the keys.
                        focus: true
                        readonly property bool builtIn: host.builtInViews[overlay.component] !== undefined

                        Component.onCompleted: {
                            if (builtIn) {
                                setSource(Qt.resolvedUrl(host.builtInViews[overlay.component]),
                                          Object.assign({ stack: host.stack, theme: host.theme }, contentProperties()))
                            } else {
                                const made = host.contentComponent(overlay.component)
                                if (made)
                                    sourceComponent = made
                            }
                        }
                        onLoaded: {
                            if (builtIn)
                                return
                            Object.assign(item, contentProperties())
                            // The stack and theme go to contents that ask for them.
                            if ("stack" in item)
                                item.stack = host.stack
                            if ("theme" in item)
                                item.theme = host.theme
                            // Contents that size themselves by the room left get the window's height.
                            if ("availableHeight" in item)
                                item.availableHeight = Qt.binding(() => host.height)
                        }
                    }
                }
            }
        }
    }
}
