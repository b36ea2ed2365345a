import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Layout

// The 8-px strip on a side panel's left edge: dragging it or Left/Right arrows ask for a width
// (Left widens by 16, Right narrows by 16); the owner clamps the width and passes it back.
Item {
    id: handle

    required property WindowTheme theme
    required property string label
    required property real panelWidth
    // The range the owner clamps to, for a screen reader's value (0 when the owner gives none).
    property real minimumWidth: 0
    property real maximumWidth: 0
    signal widthRequested(real width)
    signal dragStarted()
    signal dragEnded()

    readonly property bool active: hover.hovered || drag.dragging || activeFocus

    objectName: "panelResizeHandle"
    width: 8
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.description: drag.hint
    // The slider's value and range as a screen reader reads them (Qt's value interface reads these names).
    readonly property real value: handle.panelWidth
    readonly property real minimumValue: handle.minimumWidth
    readonly property real maximumValue: Math.max(handle.minimumWidth, handle.maximumWidth)
    readonly property real stepSize: drag.step
    // The adjustable value and its neighbours, as a screen reader announces them.
    readonly property string accessibleValue: drag.valueText(handle.panelWidth)
    readonly property string increasedValue: drag.valueText(drag.widened(handle.panelWidth))
    readonly property string decreasedValue: drag.valueText(drag.narrowed(handle.panelWidth))
    Accessible.onIncreaseAction: handle.widthRequested(drag.widened(handle.panelWidth))
    Accessible.onDecreaseAction: handle.widthRequested(drag.narrowed(handle.panelWidth))

    Keys.onLeftPressed: handle.widthRequested(drag.widened(handle.panelWidth))
    Keys.onRightPressed: handle.widthRequested(drag.narrowed(handle.panelWidth))

    PanelResizeDrag { id: drag }

    Rectangle {
        objectName: "panelResizeBar"
        anchors.centerIn: parent
        width: handle.active ? 3 : 2
        height: handle.active ? 40 : 24
        radius: width / 2
        color: handle.active ? handle.theme.inkTertiary : handle.theme.border
        Behavior on width { NumberAnimation { duration: handle.theme.reducedMotion ? 0 : 150 } }
        Behavior on height { NumberAnimation { duration: handle.theme.reducedMotion ? 0 : 150 } }
        Behavior on color { ColorAnimation { duration: handle.theme.reducedMotion ? 0 : 150 } }
    }

    Rectangle {
        visible: handle.activeFocus
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: handle.theme.accent
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.SplitHCursor
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        onPressed: mouse => {
            drag.begin(handle.panelWidth, mapToGlobal(mouse.x, 0).x)
            handle.dragStarted()
        }
        onPositionChanged: mouse => {
            if (drag.dragging)
                handle.widthRequested(drag.move(mapToGlobal(mouse.x, 0).x))
        }
        onReleased: handle.finish()
        onCanceled: handle.finish()
    }

    function finish() {
        if (!drag.dragging)
            return
        drag.end()
        handle.dragEnded()
    }
}
