pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets

// A list placed inside a page's scroller that makes only the rows over the page's view and the
// list's cache buffer around them, however many rows there are. It is as tall as all its rows; the
// page scrolls, never this list. Rows made while scrolling are tabbed where they show, and a page
// that keeps the focused control in view (FocusInView) scrolls on to the rows beyond.
Item {
    id: holder

    property alias model: rows.model
    property alias delegate: rows.delegate
    readonly property alias count: rows.count
    // The page's scroller, which this item lies in at any depth; or none, and the stretch it shows
    // set below.
    property Flickable scroller: null
    // The stretch of this item the page's scroller shows, in this item's coordinates. Read again as
    // the page scrolls and as what lies above this item changes height.
    property real viewTop: {
        if (!scroller)
            return 0;
        scroller.contentHeight;
        return scroller.contentItem.mapToItem(holder, 0, scroller.contentY).y;
    }
    property real viewHeight: scroller ? scroller.height : 0

    // True while the list moves to a new stretch; a move asked for meanwhile waits for it.
    property bool following: false

    function follow() {
        if (following) {
            followLater.restart();
            return;
        }
        following = true;
        rows.contentY = rows.originY + rows.y;
        following = false;
    }

    height: rows.contentHeight

    TabOrderByLayout {
        container: rows.contentItem
    }

    // Once the events of this turn are handled.
    Timer {
        id: followLater

        interval: 0
        onTriggered: holder.follow()
    }

    // As tall as the page's view and kept over the stretch of rows it shows.
    ListView {
        id: rows

        y: Math.max(0, Math.min(holder.height - rows.height, holder.viewTop))
        width: holder.width
        height: Math.max(1, holder.viewHeight)
        interactive: false
        // The rows take their own keys; no row is the list's current one (which it would keep made).
        keyNavigationEnabled: false
        currentIndex: -1
        // Kept over the stretch of rows the page shows: at once as the page scrolls, and once the
        // list is done when its origin moves (it does as it learns the height of the rows it makes).
        onYChanged: holder.follow()
        onOriginYChanged: followLater.restart()
        Component.onCompleted: holder.follow()
    }
}
