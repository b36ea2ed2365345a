import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The themed scroll bar: a 6 px thumb at rest that grows to 11 px with its track while hovered or
// dragged, in the ink at 22 %, 32 % hovered and 44 % dragged; 2 px off the edge, 4 px off the ends,
// never shorter than 40 px.
ScrollBar {
    id: bar

    required property WindowTheme theme
    readonly property var look: bar.theme.scrollbar(bar.hovered, bar.pressed)
    readonly property bool upright: bar.orientation === Qt.Vertical
    // The length the thumb moves along, inside the end margins.
    readonly property real length: (bar.upright ? bar.height : bar.width) - 2 * bar.look.mainAxisMargin

    objectName: "appScrollBar"
    hoverEnabled: true
    minimumSize: bar.length > 0 ? Math.min(1, bar.look.minThumbLength / bar.length) : 0
    leftPadding: bar.upright ? bar.look.crossAxisMargin : bar.look.mainAxisMargin
    rightPadding: bar.upright ? bar.look.crossAxisMargin : bar.look.mainAxisMargin
    topPadding: bar.upright ? bar.look.mainAxisMargin : bar.look.crossAxisMargin
    bottomPadding: bar.upright ? bar.look.mainAxisMargin : bar.look.crossAxisMargin

    contentItem: Rectangle {
        objectName: "appScrollBarThumb"
        implicitWidth: bar.look.thickness
        implicitHeight: bar.look.thickness
        radius: bar.look.thumbRadius
        color: bar.look.thumbColor
        opacity: bar.active || bar.hovered ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: bar.theme.reducedMotion ? 0 : 150 }
        }
    }

    background: Rectangle {
        objectName: "appScrollBarTrack"
        visible: bar.look.trackVisible
        color: bar.look.trackColor
    }
}
