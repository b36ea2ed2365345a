import QtQuick

// The map's stage: the map view filling it, clipped, with an overlay 16 px from its bottom left
// and a minimap 16 px from its bottom right, both above what covers the stage's bottom
// (`bottomInset`), left of what covers its right edge (`rightInset`) and never above its top. Where the stage is too narrow for the two side
// by side, the minimap sits above the overlay instead, and where there is no room for it there
// either it is left out: the two never overlap.
Item {
    id: stage

    default property alias view: viewSlot.data
    property alias overlay: overlaySlot.data
    property alias minimap: minimapSlot.data
    property bool minimapShown: false
    property real bottomInset: 0
    property real rightInset: 0
    // Where the floating pieces end at the bottom.
    readonly property real floor: stage.height - stage.bottomInset - 16
    readonly property bool minimapBeside: overlaySlot.width + 16 + minimapSlot.width <= stage.width - stage.rightInset - 32

    clip: true

    Item {
        id: viewSlot

        anchors.fill: parent
    }
    Item {
        id: overlaySlot

        x: 16
        y: Math.max(0, stage.floor - height)
        width: childrenRect.width
        height: childrenRect.height
    }
    Item {
        id: minimapSlot

        x: stage.width - stage.rightInset - 16 - width
        y: (stage.minimapBeside ? stage.floor : overlaySlot.y - 16) - height
        width: childrenRect.width
        height: childrenRect.height
        visible: stage.minimapShown && y >= 16
    }
}
