pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Layout

// The board layout: its columns side by side in snapping columns that page on narrow windows, the
// Overdue column first when there is one, then a column per day. Columns take the board's height
// less the space above and below; their cards scroll inside them.
SnappingColumns {
    id: root

    required property var columns
    required property TodayScreenModel screen

    count: root.columns.length

    Repeater {
        model: root.columns

        Item {
            id: slot

            required property var modelData

            width: root.columnWidth
            height: Math.max(root.height - root.spaceAbove - root.spaceBelow, 200)

            // Only the column of the slot's kind is made.
            Repeater {
                model: slot.modelData.kind === "overdue" ? 1 : 0

                OverdueBoardColumn {
                    width: slot.width
                    height: slot.height
                    theme: root.theme
                    column: slot.modelData
                    screen: root.screen
                }
            }
            Repeater {
                model: slot.modelData.kind === "day" ? 1 : 0

                DayBoardColumn {
                    width: slot.width
                    height: slot.height
                    theme: root.theme
                    column: slot.modelData
                    screen: root.screen
                }
            }
        }
    }
}
