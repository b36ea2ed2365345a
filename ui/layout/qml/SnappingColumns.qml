pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Layout
import Quellory.Ui.Controls

// A board's row of equal columns, scrolled sideways. The column width follows the room, the count
// and the density. On narrow windows it pages: a release settles on the column ahead (a fling) or the
// nearest one (a slow release), centred, and dots under the board name the column shown. The
// board's empty background can be dragged with the mouse to pan it.
Item {
    id: root

    required property WindowTheme theme
    // The columns, then at most one trailing element (a board's add-section column), each at
    // `columnWidth`; the caller lays them in, usually with a Repeater.
    default property alias content: row.data
    required property int count
    property bool hasTrailing: false
    property real spaceAbove: 8
    property real spaceBelow: 8
    // "fill" or "comfortable".
    property string density: "comfortable"

    readonly property bool compact: root.theme.compact
    readonly property real pad: rules.pad(root.compact)
    readonly property real columnWidth: rules.columnWidth(root.count, root.density, root.compact, root.width)
    readonly property int dots: root.count + (root.hasTrailing ? 1 : 0)
    readonly property bool showsIndicator: root.compact && root.count > 1
    property int currentIndex: 0
    readonly property alias flickable: board

    objectName: "snappingColumns"

    SnappingColumnsRules { id: rules }

    function offsets() {
        const laidOut = []
        for (let i = 0; i < row.children.length; ++i) {
            const child = row.children[i]
            // A Repeater stands in the row too, without a size.
            if (child.visible && child.width > 0)
                laidOut.push(child)
        }
        laidOut.sort((a, b) => a.x - b.x)
        // Columns count their gap; the trailing element does not.
        const children = laidOut.map((child, k) => ({ x: child.x, width: child.width + (k < root.count ? 12 : 0) }))
        return rules.snapOffsets(children, root.count, root.compact, board.width, 0,
                                 Math.max(0, board.contentWidth - board.width))
    }

    function settle(velocity) {
        const target = rules.settleTarget(root.offsets(), board.contentX, velocity, 0,
                                          Math.max(0, board.contentWidth - board.width))
        if (isNaN(target))
            return
        settleAnimation.to = target
        settleAnimation.restart()
    }

    Flickable {
        id: board

        objectName: "boardScroller"
        width: root.width
        height: root.height - (root.showsIndicator ? indicator.height + 8 : 0)
        contentWidth: Math.max(width, row.width + 2 * root.pad)
        contentHeight: Math.max(height, row.height + root.spaceAbove + root.spaceBelow)
        flickableDirection: Flickable.HorizontalAndVerticalFlick
        boundsBehavior: root.compact ? Flickable.StopAtBounds : Flickable.DragAndOvershootBounds
        clip: true

        // A pager settles where the release points, not where the flick would coast.
        onDraggingChanged: {
            if (!dragging && root.compact) {
                const velocity = horizontalVelocity
                cancelFlick()
                root.settle(velocity)
            }
        }
        onContentXChanged: root.currentIndex = rules.currentIndex(root.offsets(), contentX, root.dots)

        NumberAnimation on contentX {
            id: settleAnimation
            running: false
            duration: root.theme.reducedMotion ? 0 : 300
            easing.type: Easing.OutCubic
        }

        HoverHandler {
            cursorShape: board.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            acceptedDevices: PointerDevice.Mouse
        }

        Row {
            id: row
            x: root.pad
            y: root.spaceAbove
            spacing: 12
        }
    }

    // Wide boards fade each side where columns are hidden.
    ScrollEdgeFades {
        visible: !root.compact
        anchors.fill: board
        theme: root.theme
        flickable: board
        vertical: false
        fadeExtent: 32
    }

    ColumnIndicator {
        id: indicator
        visible: root.showsIndicator
        anchors.horizontalCenter: parent.horizontalCenter
        y: board.height
        theme: root.theme
        count: root.dots
        currentIndex: root.currentIndex
        label: rules.columnLabel(root.currentIndex, root.dots)
    }
}
