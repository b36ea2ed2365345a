pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Detail
import Quellory.Tasks.Row
import Quellory.Ui.Theme

// The open subtasks as task rows; from two on, each is dragged by its row to a new place, lifted
// while it moves, and dropped where its centre lands.
Column {
    id: list

    required property SubtasksPanelModel panel
    required property WindowTheme theme
    // Each row is named this and its task's id.
    property string rowNamePrefix: "subtaskRow_"

    // The insertion place of a row dropped with its centre at `centre` (in the list), counted with
    // the row still in its place.
    function dropIndex(from: int, centre: real): int {
        let before = 0
        for (let i = 0; i < openRows.count; ++i) {
            const other = openRows.itemAt(i)
            if (i !== from && other && other.y + other.height / 2 < centre)
                ++before
        }
        return before >= from ? before + 1 : before
    }

    Repeater {
        id: openRows

        model: list.panel !== null ? list.panel.openRows : []

        delegate: Item {
            id: slot

            required property TaskRowController modelData
            required property int index

            width: list.width
            height: subtaskRow.height
            z: reorder.active ? 2 : 0

            Item {
                width: slot.width
                height: slot.height

                transform: Translate {
                    y: reorder.active ? reorder.activeTranslation.y : 0
                }

                // Lifted while dragged.
                Rectangle {
                    visible: reorder.active
                    anchors.fill: parent
                    radius: 6
                    color: list.theme.surfaceRaised
                    border.width: 1
                    border.color: list.theme.border
                }

                TaskRow {
                    id: subtaskRow

                    objectName: list.rowNamePrefix + (slot.modelData ? slot.modelData.taskId : "")
                    width: slot.width
                    row: slot.modelData
                    theme: list.theme
                }
            }

            DragHandler {
                id: reorder

                target: null
                enabled: openRows.count >= 2
                xAxis.enabled: false
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onActiveChanged: {
                    if (!reorder.active && list.panel !== null)
                        list.panel.moveSubtask(slot.index, list.dropIndex(slot.index,
                            slot.y + slot.height / 2 + reorder.activeTranslation.y))
                }
            }
        }
    }
}
