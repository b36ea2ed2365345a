pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// The before and after drop slots over row `listIndex` of list `listKey`: the upper half inserts at
// the row's index, the lower half after it. A half takes a dragged task only when the drag model
// says the drop means something, and then shows the insertion indicator at its outer edge.
Item {
    id: slots

    required property ListDragController drag
    required property WindowTheme theme
    required property string listKey
    required property int listIndex
    // The list takes drops now (not while it is selecting).
    property bool active: true

    visible: slots.active && slots.drag !== null && slots.drag.dragging

    Half {
        id: upper

        objectName: "dropSlot_" + slots.listKey + "_" + slots.listIndex
        index: slots.listIndex
        height: slots.height / 2
    }
    Half {
        id: lower

        objectName: "dropSlot_" + slots.listKey + "_" + (slots.listIndex + 1)
        index: slots.listIndex + 1
        y: slots.height / 2
        height: slots.height - y
    }

    Indicator {
        y: -1
        open: upper.containsDrag
    }
    Indicator {
        y: slots.height - 1
        open: lower.containsDrag
    }

    component Half: DropArea {
        property int index

        width: slots.width
        keys: ["quellory/task"]
        onEntered: drag => drag.accepted = slots.drag.accepts(slots.listKey, index)
        onDropped: drop => {
            slots.drag.dropAt(slots.listKey, index);
            drop.accept();
        }
    }

    // A 6-point dot and a 2-point line in the accent colour, opening along the row over 150 ms.
    component Indicator: Item {
        id: indicator

        property bool open: false
        property real extent: open ? 1 : 0

        x: 16
        width: (slots.width - 32) * indicator.extent
        height: 2
        visible: indicator.extent > 0
        Behavior on extent {
            enabled: !slots.theme.reducedMotion
            NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1] }
        }

        Rectangle {
            y: -2
            width: 6
            height: 6
            radius: 3
            color: slots.theme.accent
        }
        Rectangle {
            x: 6
            width: Math.max(0, parent.width - 6)
            height: 2
            radius: 1
            color: slots.theme.accent
        }
    }
}
