pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The scratch pad in a window of its own, hidden until its boot shows it: its header moves the
// window (a double click maximises it), a pin marks that it stays above other windows, and its
// right-click menu opens over it.
Window {
    id: root

    required property ScratchPadWindow padWindow
    readonly property WindowTheme theme: root.padWindow.theme as WindowTheme

    title: "Scratch Pad - Quellory"
    visible: false
    color: root.theme.background

    ScratchPadView {
        id: view

        objectName: "scratchPadWindowView"
        anchors.fill: parent
        pad: root.padWindow.pad as ScratchPadModel
        theme: root.theme
        barExtra: [
            Text {
                objectName: "scratchPadAlwaysOnTop"
                visible: root.padWindow.alwaysOnTop
                text: "\uf10d" // push_pin
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 14
                color: root.theme.inkMuted

                HoverHandler {
                    id: pinHover
                }

                ToolTip.visible: pinHover.hovered
                ToolTip.text: (root.padWindow.pad as ScratchPadModel).label("alwaysOnTop")
            }
        ]
        onHeaderDoubleClicked: root.padWindow.toggleMaximize()
        Component.onCompleted: view.focusEditor()
    }

    // The pad's right-click menu, over the pad.
    OverlayHost {
        objectName: "scratchPadWindowOverlays"
        anchors.fill: parent
        stack: root.padWindow.overlays as OverlayStack
        surfaces: root.padWindow.surfaces as Surfaces
        theme: root.theme
    }

    // The header moves the window as soon as it is pressed.
    Connections {
        target: view.headerArea

        function onPressed() {
            root.padWindow.startMove();
        }
    }
}
