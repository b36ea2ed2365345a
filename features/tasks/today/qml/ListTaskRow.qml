import QtQuick
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One task row of a list that selects and reorders: the row, its tint while selected, the click that
// picks it in selection mode (or starts selection with Ctrl or Shift), and, while the list reorders,
// the grip that drags it and the drop slots above and below it. The dragged row keeps its place,
// unseen, until the drag ends.
Item {
    id: rowBox

    required property TaskRowController controller
    required property WindowTheme theme
    required property MultiSelectScaffold selection
    required property TaskListDragController drag
    required property int rowHeight
    // The row's list and its place there (its drop slots'), and whether it reorders now.
    required property string listKey
    required property int listIndex
    required property bool reorderable

    readonly property string taskId: rowBox.controller ? rowBox.controller.taskId : ""
    // The row's own bindings can run before its user's are given: null-safe until then.
    readonly property bool selecting: rowBox.selection !== null && rowBox.selection.selecting
    readonly property bool selected: rowBox.selecting && rowBox.selection.revision >= 0
                                     && rowBox.selection.isSelected(rowBox.taskId)

    // The pointer while the grip drags, in window coordinates (for the list's edge scrolling).
    signal pointerMoved(point at)

    height: taskRow.height
    opacity: rowBox.drag !== null && rowBox.drag.draggedId === rowBox.taskId && rowBox.taskId !== "" ? 0 : 1

    HoverHandler {
        id: rowHover
    }
    TaskRow {
        id: taskRow

        width: rowBox.width
        row: rowBox.controller
        theme: rowBox.theme
        rowHeight: rowBox.rowHeight
    }
    // A selected row: a light tint of the text colour and a border.
    Rectangle {
        objectName: "selectedTint_" + rowBox.taskId
        visible: rowBox.selected
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(rowBox.theme.ink.r, rowBox.theme.ink.g, rowBox.theme.ink.b, 0.04)
        border.width: 1
        border.color: rowBox.theme.border
    }
    // In selection mode every click picks; outside it a Ctrl or Shift click starts it.
    ModifierClickRecognizer {
        objectName: "selectArea_" + rowBox.taskId
        anchors.fill: parent
        selecting: rowBox.selecting
        onClicked: modifiers => rowBox.selection.click(rowBox.taskId, modifiers)
    }
    TaskDragHandle {
        x: 2
        height: rowBox.height
        visible: rowBox.reorderable
        drag: rowBox.drag
        theme: rowBox.theme
        taskId: rowBox.taskId
        title: rowBox.controller ? rowBox.controller.title : ""
        rowItem: rowBox
        shown: rowHover.hovered
        onPointerMoved: at => rowBox.pointerMoved(at)
    }
    TaskDropSlots {
        anchors.fill: parent
        active: rowBox.reorderable
        drag: rowBox.drag
        theme: rowBox.theme
        listKey: rowBox.listKey
        listIndex: rowBox.listIndex
    }
}
