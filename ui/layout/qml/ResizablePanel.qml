import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Layout

// A side panel at the right of a screen: it grows open and shrinks closed over 200 ms (following the
// pointer at once while its handle is dragged), with the resize handle on its left edge. The
// content keeps its full width and its state while closed, and cannot take focus then.
Item {
    id: panel

    required property WindowTheme theme
    required property string label
    // The width when open, as the owner stores it.
    required property real panelWidth
    // The range the owner clamps the width to, read out by the handle.
    property real minimumWidth: 0
    property real maximumWidth: 0
    property bool open: true
    default property alias content: body.data
    signal widthRequested(real width)

    property bool dragging: false

    objectName: "resizablePanel"
    width: open ? panelWidth : 0
    clip: true
    Behavior on width {
        enabled: !panel.dragging
        NumberAnimation {
            duration: panel.theme.reducedMotion ? 0 : 200
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1.0, 1, 1]
        }
    }

    Row {
        width: panel.panelWidth
        height: panel.height
        enabled: panel.open

        PanelResizeHandle {
            height: parent.height
            theme: panel.theme
            label: panel.label
            panelWidth: panel.panelWidth
            minimumWidth: panel.minimumWidth
            maximumWidth: panel.maximumWidth
            onWidthRequested: width => panel.widthRequested(width)
            onDragStarted: panel.dragging = true
            onDragEnded: panel.dragging = false
        }
        Item {
            id: body
            objectName: "resizablePanelBody"
            width: panel.panelWidth - 8
            height: parent.height
        }
    }
}
