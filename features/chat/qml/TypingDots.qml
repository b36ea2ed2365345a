pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Chat

// The reply indicator's three dots: each fades and rises with the indicator's repeating phase
// (0 to 1; below 0 while it does not animate, when the dots rest at 0.45).
Row {
    id: root

    property color color
    property real phase: -1

    spacing: 4

    Repeater {
        model: 3

        delegate: Item {
            id: slot

            required property int index

            width: 7
            height: 10

            Rectangle {
                objectName: "typingDot" + slot.index
                y: 3 - AssistantPieces.dotLift(slot.index, root.phase)
                width: 7
                height: 7
                radius: 3.5
                color: root.color
                opacity: AssistantPieces.dotOpacity(slot.index, root.phase)
            }
        }
    }
}
