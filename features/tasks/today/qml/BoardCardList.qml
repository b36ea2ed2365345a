pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Theme

// A board column's cards: the open tasks, then the completed ones, one per task, scrolling inside
// the column.
Flickable {
    id: root

    required property WindowTheme theme
    required property var openRows
    property var completedRows: []
    property real rowHeight: 28

    clip: true
    contentHeight: cards.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    Column {
        id: cards

        width: root.width
        spacing: 4

        Repeater {
            model: root.openRows
            TaskRow {
                required property QtObject modelData
                width: cards.width
                row: modelData as TaskRowController
                theme: root.theme
                rowHeight: root.rowHeight
            }
        }
        Repeater {
            model: root.completedRows
            TaskRow {
                required property QtObject modelData
                width: cards.width
                row: modelData as TaskRowController
                theme: root.theme
                rowHeight: root.rowHeight
            }
        }
    }
}
