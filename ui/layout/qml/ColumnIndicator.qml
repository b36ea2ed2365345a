pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// The dots under a paged board: the current column's dot long and inked, the others short and muted.
Row {
    id: indicator

    required property WindowTheme theme
    required property int count
    required property int currentIndex
    required property string label

    objectName: "columnIndicator"
    height: 6
    Accessible.role: Accessible.Indicator
    Accessible.name: label

    Repeater {
        model: indicator.count
        delegate: Item {
            id: dot
            required property int index
            width: bar.width + 6
            height: 6
            Rectangle {
                id: bar
                x: 3
                width: dot.index === indicator.currentIndex ? 16 : 6
                height: 6
                radius: 3
                color: dot.index === indicator.currentIndex ? indicator.theme.ink : indicator.theme.inkMuted
                Behavior on width { NumberAnimation { duration: indicator.theme.reducedMotion ? 0 : 150 } }
                Behavior on color { ColorAnimation { duration: indicator.theme.reducedMotion ? 0 : 150 } }
            }
        }
    }
}
