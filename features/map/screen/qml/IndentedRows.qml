import QtQuick
import Quellory.Ui.Theme

// The rows under a group head: indented, set off by a thin line on their leading side.
Item {
    id: block

    required property WindowTheme theme
    default property alias rows: column.data
    readonly property real rowWidth: column.width

    height: column.height

    Rectangle {
        x: 17
        width: 1
        height: column.height
        color: block.theme.divider
    }
    Column {
        id: column

        x: 33
        width: block.width - 33
    }
}
