import QtQuick
import Quellory.Ui.Controls

// A fade-and-rise entrance that a parent animation drives: over its own stretch of `progress`
// (0 to 1; later indexes start later) the content fades in and rises 8 px into its place.
Item {
    id: root

    property int index: 0
    property real progress: 1
    readonly property real value: ControlsStyle.staggeredRise(root.index, root.progress)
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        objectName: "riseContent"
        width: root.width
        height: root.height
        y: (1 - root.value) * 8
        opacity: root.value
    }
}
