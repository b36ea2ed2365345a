pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Row
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// A board column's cards: the open tasks, then the completed ones (which do not drag), one per task,
// scrolling inside the column; a drag near its top or bottom edge scrolls it.
Flickable {
    id: root

    required property WindowTheme theme
    required property TodayScreenModel screen
    required property var openRows
    property var completedRows: []

    // The pointer of a drag over the column, in window coordinates.
    function dragPointerAt(at: point) {
        autoScroll.pointerAt(at);
    }
    function dragLeft() {
        autoScroll.step = 0;
    }

    clip: true
    contentHeight: cards.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    DragAutoScroll {
        id: autoScroll

        target: root
        active: root.screen.drag.dragging
    }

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
