import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// The 32-px title strip above the pages outside the frame (sign-in, onboarding, page not found): on
// the background colour, all of it a title-bar area. Dragging it moves the window; a double click
// maximises or restores it.
Rectangle {
    id: bar

    required property ShellFrameModel frame
    required property WindowTheme theme

    objectName: "plainTitleBar"
    height: ShellMetrics.titleStripHeight
    color: bar.theme.background

    MouseArea {
        property point pressedAt
        property bool moving: false

        anchors.fill: parent
        onPressed: mouse => {
            pressedAt = Qt.point(mouse.x, mouse.y);
            moving = false;
        }
        onPositionChanged: mouse => {
            if (moving || Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y)
                    < Qt.styleHints.startDragDistance)
                return;
            moving = bar.frame.beginPlainBarDrag();
        }
        onDoubleClicked: bar.frame.togglePlainBarMaximized()
    }
}
