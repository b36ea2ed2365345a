import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// The grip at a row's left edge: it fades in while the row is hovered and takes input only then; or,
// for a board card, the whole card as the grip.
// Dragging it carries a card with the task's title over the window (lists, sidebar); releasing drops
// it on the target under the pointer, or, where nothing takes it, the card flies back to where the
// drag began (at once under reduced motion).
Item {
    id: handle

    required property ListDragController drag
    required property WindowTheme theme
    required property string taskId
    required property string title
    // The row the grip belongs to; its size sizes the card.
    required property Item rowItem
    property bool shown: false
    // The whole row drags (a board card): the handle shows no grip and takes no input; the row's
    // press area feeds it (rowPressed and the others below). `rowDragEnabled` turns it off (while
    // the row edits text).
    property bool wholeRow: false
    property bool rowDragEnabled: true
    readonly property bool dragging: grip.dragging

    // The pointer while dragging, in window coordinates (the list scrolls near its edges).
    signal pointerMoved(point at)

    width: 16
    opacity: handle.shown || grip.dragging || handle.wholeRow ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 160 } }

    Text {
        anchors.centerIn: parent
        visible: !handle.wholeRow
        text: "\uE945"
        textFormat: Text.PlainText
        font.family: handle.theme.iconFontFamily
        font.pixelSize: 16
        color: handle.theme.inkMuted
    }

    // The drag's state and steps, shared by the grip and the whole-row drag.
    QtObject {
        id: grip

        property point pressedAt
        property bool dragging: false

        // Past 4 px from the press the drag starts; then the card follows the pointer.
        function moveTo(at: point) {
            if (flyBack.running)
                return;
            if (!grip.dragging && Math.abs(at.x - grip.pressedAt.x) + Math.abs(at.y - grip.pressedAt.y) >= 4) {
                grip.dragging = true;
                handle.drag.startDrag(handle.taskId, handle.rowItem.width, handle.rowItem.height);
                card.Drag.active = true;
            }
            if (grip.dragging) {
                const local = card.parent.mapFromItem(null, at.x, at.y);
                card.x = local.x - card.Drag.hotSpot.x;
                card.y = local.y - card.Drag.hotSpot.y;
                handle.pointerMoved(at);
            }
        }
        // The drag ends: dropped on a target that took it, or cancelled (maybe flying back first).
        function finish(dropped: bool, release: point) {
            if (!grip.dragging || flyBack.running)
                return;
            const accepted = dropped && card.Drag.target !== null && card.Drag.drop() !== Qt.IgnoreAction;
            if (!dropped)
                card.Drag.cancel();
            card.Drag.active = false;
            if (!accepted && !handle.theme.reducedMotion
                    && handle.drag.fliesBack(handle.rowItem.width > 0, release, grip.pressedAt)) {
                const home = card.parent.mapFromItem(null, grip.pressedAt.x, grip.pressedAt.y);
                flyBack.fromX = card.x;
                flyBack.fromY = card.y;
                flyBack.toX = home.x - card.Drag.hotSpot.x;
                flyBack.toY = home.y - card.Drag.hotSpot.y;
                flyBack.start();
                return;
            }
            grip.endDrag();
        }
        function endDrag() {
            grip.dragging = false;
            handle.drag.endDrag();
        }
    }

    MouseArea {
        objectName: "dragHandle_" + handle.taskId
        anchors.fill: parent
        enabled: !handle.wholeRow && (handle.shown || grip.dragging)
        hoverEnabled: true
        preventStealing: true
        cursorShape: grip.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: mouse => grip.pressedAt = mapToItem(null, mouse.x, mouse.y)
        onPositionChanged: mouse => grip.moveTo(mapToItem(null, mouse.x, mouse.y))
        onReleased: mouse => grip.finish(true, mapToItem(null, mouse.x, mouse.y))
        onCanceled: grip.finish(false, card.mapToItem(null, card.Drag.hotSpot.x, card.Drag.hotSpot.y))
    }

    // The whole row as the grip: the row's own press area reports its pointer here (TaskRow's
    // dragsFromRow), so the row keeps its clicks and a press that moves drags it.
    function rowPressed(at: point) {
        if (handle.wholeRow && handle.rowDragEnabled && !flyBack.running)
            grip.pressedAt = at;
    }
    function rowMoved(at: point) {
        if (handle.wholeRow && handle.rowDragEnabled)
            grip.moveTo(at);
    }
    function rowReleased(at: point) {
        grip.finish(true, at);
    }
    function rowCanceled() {
        grip.finish(false, card.mapToItem(null, card.Drag.hotSpot.x, card.Drag.hotSpot.y));
    }

    // The feedback: above everything in the window, as wide as the row, with rounded corners.
    Rectangle {
        id: card

        objectName: "taskDragCard"
        parent: handle.Window.window ? handle.Window.window.contentItem : handle
        z: 10000
        visible: grip.dragging
        width: Math.min(handle.rowItem.width > 0 ? handle.rowItem.width : 400, 480)
        height: Math.max(36, cardTitle.implicitHeight + 16)
        radius: 8
        color: handle.theme.surfaceRaised
        border.width: 1
        border.color: handle.theme.border
        Drag.keys: ["quellory/task"]
        Drag.source: handle
        Drag.hotSpot.x: 24
        Drag.hotSpot.y: card.height / 2

        Text {
            id: cardTitle

            x: 32
            width: card.width - 44
            anchors.verticalCenter: parent.verticalCenter
            text: handle.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.WordWrap
            color: handle.theme.ink
            font: handle.theme.textFont("rowTitle")
        }

        ParallelAnimation {
            id: flyBack

            property real fromX
            property real fromY
            property real toX
            property real toY

            NumberAnimation { target: card; property: "x"; from: flyBack.fromX; to: flyBack.toX; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { target: card; property: "y"; from: flyBack.fromY; to: flyBack.toY; duration: 200; easing.type: Easing.OutCubic }
            onFinished: grip.endDrag()
        }
    }
}
