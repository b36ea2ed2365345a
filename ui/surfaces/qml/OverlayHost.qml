pragma ComponentBehavior: Bound

import QtQuick

// Draws the window's overlay stack, bottom first: a barrier and a panel for each open overlay.
// Which overlays are open, their sizes and placement, and what Escape or a barrier click does are
// decided by the stack and the surfaces object; this file only lays them out.
Item {
    id: host

    required property var stack
    required property var surfaces
    required property var theme
    // Content components by name. Each gets `overlayId` and `content` (the content properties), and
    // `stack` and `theme` when it has such properties.
    property var components: ({})
    // The contents drawn here by name: the confirm and alert dialogs, the choice menu and the styled
    // popup menu.
    readonly property var builtInViews: ({
            AlertDialog: "AlertDialogView.qml",
            ChoiceMenu: "ChoiceMenuView.qml",
            StyledMenu: "StyledMenuView.qml"
        })

    Shortcut {
        sequence: "Escape"
        enabled: host.stack.count > 0
        onActivated: host.stack.escape()
    }

    Repeater {
        model: host.stack

        delegate: Item {
            id: overlay

            required property int overlayId
            required property string kind
            required property string component
            required property var properties
            required property bool barrier
            required property string barrierLabel

            width: host.width
            height: host.height

            Rectangle {
                objectName: "overlayBarrier"
                anchors.fill: parent
                visible: overlay.barrier
                color: overlay.kind === "dialog" || overlay.kind === "sheet" ? host.theme.scrim : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: overlay.barrierLabel

                MouseArea {
                    anchors.fill: parent
                    onClicked: host.stack.barrierClicked(overlay.overlayId)
                }
            }

            Rectangle {
                id: panel

                readonly property var popover: overlay.kind === "popover"
                    ? host.surfaces.popoverFrame(overlay.overlayId, Qt.size(host.width, host.height),
                                                 Qt.size(overlay.properties.width, loader.implicitHeight))
                    : ({})
                readonly property var menuPosition: overlay.properties.position ?? ({})

                objectName: "overlayPanel"
                color: host.theme.surface
                border.color: host.theme.divider
                border.width: overlay.properties.borderless ? 0 : 1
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
                // Never taller than the window (a dialog keeps 24 free above and below); longer
                // content scrolls inside.
                height: overlay.kind === "popover" ? (panel.popover.height ?? 0)
                                                   : Math.min(loader.implicitHeight,
                                                              Math.max(0, host.height - (overlay.kind === "dialog" ? 48 : 0)))
                x: {
                    switch (overlay.kind) {
                    case "popover": return panel.popover.x ?? 0
                    case "sheet": return 0
                    case "dialog": return (host.width - width) / 2
                    default: return panel.menuPosition.left ?? 0
                    }
                }
                y: {
                    switch (overlay.kind) {
                    case "popover": return panel.popover.y ?? 0
                    case "sheet": return host.height - height
                    case "dialog": return (host.height - height) / 2
                    default: return panel.menuPosition.top ?? 0
                    }
                }

                // Entrance on the overlay curve; zero durations under reduced motion.
                NumberAnimation on opacity {
                    from: 0
                    to: 1
                    duration: overlay.properties.enterDuration ?? 0
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1.0, 1.0]
                }

                MouseArea {
                    // Clicks on the panel never reach the barrier below it.
                    anchors.fill: parent
                }

                Flickable {
                    objectName: "overlayScroller"
                    anchors.fill: parent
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
                            } else if (host.components[overlay.component]) {
                                sourceComponent = host.components[overlay.component]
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
