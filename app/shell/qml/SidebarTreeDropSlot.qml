import QtQuick
import Quellory.Ui.Theme

// A gap between tree rows that takes one kind of dragged row; slot i lies above the i-th row, the
// last below all. `dropped` hands over the dragged row's id.
DropArea {
    id: slot

    required property int slotIndex
    required property string kind
    required property WindowTheme theme
    property int indent: 0

    signal droppedItem(string itemId)

    height: 6
    keys: ["quellory/" + kind]
    onDropped: drop => {
        slot.droppedItem(drop.source.itemId);
        drop.accept();
    }

    Rectangle {
        x: 10 + slot.indent
        width: parent.width - 20 - slot.indent
        height: 2
        anchors.verticalCenter: parent.verticalCenter
        radius: 1
        color: slot.theme.primary
        visible: slot.containsDrag
    }
}
