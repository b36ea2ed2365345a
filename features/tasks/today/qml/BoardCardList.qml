pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// A board column's cards: the open tasks, then the completed ones (which do not drag), one per task,
// scrolling inside the column.
Flickable {
    id: root

    required property WindowTheme theme
    required property TodayScreenModel screen
    required property var openRows
    property var completedRows: []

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
            TaskCard {
                required property QtObject modelData
                width: cards.width
                row: modelData as TaskRowController
                theme: root.theme
                screen: root.screen
            }
        }
        Repeater {
            model: root.completedRows
            TaskCard {
                required property QtObject modelData
                width: cards.width
                row: modelData as TaskRowController
                theme: root.theme
                screen: root.screen
            }
        }
    }
}
