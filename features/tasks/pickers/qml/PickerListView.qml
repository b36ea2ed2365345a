import QtQuick
import Quellory.Tasks.Pickers

// A picker's list: fixed row heights from the model, sized to its rows up to the room it has, and
// the highlighted row brought into view after the frame that shows it.
ListView {
    id: root

    required property PickerListModel pickerModel
    property real maxHeight: 280

    implicitHeight: Math.min(contentHeight, maxHeight)
    height: implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: root.pickerModel ? root.pickerModel.rows : []

    function reveal(index: int) {
        revealTimer.index = index
        revealTimer.restart()
    }

    // After the frame that shows the new rows, and only while the list is still shown.
    Timer {
        id: revealTimer

        property int index: 0

        interval: 16
        onTriggered: {
            if (!root.visible || !root.pickerModel)
                return
            root.contentY = root.pickerModel.scrollTarget(revealTimer.index, root.height,
                                                           Math.max(0, root.contentHeight - root.height))
        }
    }

    Connections {
        target: root.pickerModel
        function onRevealRequested(index: int) { root.reveal(index) }
    }
}
