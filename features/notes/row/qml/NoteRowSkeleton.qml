import QtQuick
import Quellory.Ui.Theme

// The loading placeholder of a note row: three rounded bars, the title's, the preview's and the
// meta line's.
Item {
    id: skeleton

    required property WindowTheme theme

    implicitHeight: bars.height + 28
    Accessible.ignored: true

    Column {
        id: bars

        x: 20
        y: 14
        width: skeleton.width - 40
        spacing: 0

        Rectangle {
            width: bars.width
            height: 16
            radius: 3
            color: skeleton.theme.hoverOverlay
        }
        Item { width: 1; height: 8 }
        Rectangle {
            width: Math.min(200, bars.width)
            height: 12
            radius: 3
            color: skeleton.theme.hoverOverlay
        }
        Item { width: 1; height: 6 }
        Rectangle {
            width: Math.min(80, bars.width)
            height: 10
            radius: 3
            color: skeleton.theme.hoverOverlay
        }
    }
}
