import QtQuick

// Drag auto-scroll of a list: within an edge zone of 60 px (at most half the list less 1, at least
// 0.5) the list scrolls towards that edge, faster the deeper the pointer is in the zone; outside the
// list, or when the drag ends, it stops.
Timer {
    id: scroller

    required property Flickable target
    // A drag is under way.
    property bool active: false
    property real step: 0

    // The pointer of the drag, in window coordinates.
    function pointerAt(at: point) {
        const list = scroller.target;
        const p = list.mapFromItem(null, at.x, at.y);
        const zone = Math.max(0.5, Math.min(60, list.height / 2 - 1));
        if (p.x < 0 || p.x > list.width || p.y < 0 || p.y > list.height)
            scroller.step = 0;
        else if (p.y < zone)
            scroller.step = -25 * (zone - p.y) / zone;
        else if (p.y > list.height - zone)
            scroller.step = 25 * (p.y - (list.height - zone)) / zone;
        else
            scroller.step = 0;
    }

    interval: 16
    repeat: true
    running: scroller.active && scroller.step !== 0
    onActiveChanged: if (!scroller.active) scroller.step = 0
    onTriggered: {
        const list = scroller.target;
        const last = list.originY + Math.max(0, list.contentHeight - list.height);
        list.contentY = Math.max(list.originY, Math.min(last, list.contentY + scroller.step));
    }
}
