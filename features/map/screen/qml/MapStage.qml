import QtQuick

// The map's stage: the map view filling it, clipped, with an overlay 16 px from its bottom left,
// or from the top of what covers the stage's bottom (`bottomInset`), never above the stage's top.
Item {
    id: stage

    default property alias view: viewSlot.data
    property alias overlay: overlaySlot.data
    property real bottomInset: 0

    clip: true

    Item {
        id: viewSlot

        anchors.fill: parent
    }
    Item {
        id: overlaySlot

        x: 16
        y: Math.max(0, stage.height - stage.bottomInset - 16 - height)
        width: childrenRect.width
        height: childrenRect.height
    }
}
