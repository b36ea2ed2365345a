import QtQuick
import Quellory.Ui.Controls

// A fade-and-rise entrance driven by a parent animation (0 to 1), staggered by index.
Item {
    id: root

    property int index: 0
    property real parentProgress: 1
    readonly property real value: ControlIcons.staggeredRise(index, parentProgress)
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
        opacity: root.value
        transform: Translate { y: (1 - root.value) * 8 }
    }
}
