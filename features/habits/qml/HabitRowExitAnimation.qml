import QtQuick
import Quellory.Habits

// A habit row on its way out: shown faded by the exit's opacity and cut down from the bottom to the
// exit's share of its height, so it fades first and its space closes over the whole run. `progress`
// is the row's animation value (0..1), which the habit screen runs for the time it chooses.
Item {
    id: root

    property real progress: 0
    default property alias row: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height * HabitPieces.exitSizeFactor(root.progress)
    clip: true

    Item {
        id: holder

        width: root.width
        height: childrenRect.height
        opacity: HabitPieces.exitOpacity(root.progress)
    }
}
