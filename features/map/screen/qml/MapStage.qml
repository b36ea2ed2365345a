import QtQuick

// The map's stage: the map view filling it, clipped, with an overlay 16 px from its bottom left.
Item {
    id: stage

    default property alias view: viewSlot.data
    property alias overlay: overlaySlot.data

    clip: true

    Item {
        id: viewSlot

        anchors.fill: parent
    }
    Item {
        id: overlaySlot

        x: 16
        y: stage.height - 16 - height
        width: childrenRect.width
        height: childrenRect.height
    }
}
