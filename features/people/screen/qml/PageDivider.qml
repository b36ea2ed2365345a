import QtQuick
import Quellory.Ui.Theme

// 24 of space, a hairline in the ink at 6 %, 24 of space.
Item {
    id: divider

    required property WindowTheme theme

    width: parent ? parent.width : 0
    height: 24 + 1 + 24

    Rectangle {
        y: 24
        width: divider.width
        height: 1
        color: Qt.rgba(divider.theme.ink.r, divider.theme.ink.g, divider.theme.ink.b, 0.06)
    }
}
