import QtQuick
import Quellory.Ui.Widgets

// The last piece of a scrolling column: it takes what the preceding content leaves of the viewport
// (never less than its child) and places its child at the bottom centre.
Item {
    id: root

    property real viewportHeight: 0
    // The height of everything above it in the scrolling column.
    property real precedingExtent: 0
    default property alias content: holder.data

    implicitHeight: WidgetStyle.bottomPinnedFillHeight(root.viewportHeight, root.precedingExtent,
                                                       holder.childrenRect.height)
    height: implicitHeight

    Item {
        id: holder
        objectName: "bottomPinnedChild"
        width: childrenRect.width
        height: childrenRect.height
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
