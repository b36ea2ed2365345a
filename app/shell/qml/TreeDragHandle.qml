import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// The grip left of a tree row: shown while the row is hovered and not dragged; dragging it moves
// `chip`, and releasing drops the chip on the slot under it.
Item {
    id: handle

    required property WindowTheme theme
    required property Item chip
    property bool shown: false
    property color gripColor: theme.inkTertiary
    property real gripOpacity: 1
    readonly property bool active: dragHandler.active

    signal dragStarted
    signal dragEnded

    width: 16
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 120 } }

    Text {
        anchors.centerIn: parent
        text: ShellMetrics.iconText(0xE207)
        textFormat: Text.PlainText
        font.family: ShellMetrics.iconFontFamily
        font.pixelSize: 16
        color: handle.gripColor
        opacity: handle.gripOpacity
    }

    HoverHandler {
        cursorShape: Qt.OpenHandCursor
    }

    DragHandler {
        id: dragHandler

        target: handle.chip
        // The sidebar's list scrolls on vertical drags; a grip drag keeps the pointer.
        grabPermissions: PointerHandler.TakeOverForbidden
        onActiveChanged: {
            if (active) {
                handle.chip.dragging = true;
                handle.chip.Drag.start();
                handle.dragStarted();
            } else {
                handle.chip.Drag.drop();
                handle.chip.dragging = false;
                handle.chip.x = 0;
                handle.chip.y = handle.chip.restY;
                handle.dragEnded();
            }
        }
    }
}
