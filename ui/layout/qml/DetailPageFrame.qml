import QtQuick
import Quellory.Ui.Widgets

// The scrolling frame of a full-page detail screen: the item's own content at the top and its
// connections at the bottom, both held to the page's maximum width and centred. The connections
// sit in a bottom-pinned fill: when everything is shorter than the window the body sits 24 px above
// the bottom; otherwise it follows the header after 32 px and the page scrolls.
Flickable {
    id: frame

    required property real maximumWidth
    property real paddingLeft: 0
    property real paddingRight: 0
    property real paddingTop: 0
    property real paddingBottom: 0
    // A narrow window: its floating "Add task" stands 72 to 128 above the page's bottom at its right.
    property bool compact: false
    // Room below the body, so that its end scrolls clear of a button floating over the page's bottom.
    property real bottomClearance: compact ? 112 : 0
    property alias header: headerSlot.data
    property alias body: bodySlot.data

    readonly property real columnWidth: Math.min(frame.width, frame.maximumWidth)
    readonly property real columnX: (frame.width - columnWidth) / 2
    readonly property real headerHeight: headerSlot.childrenRect.height + paddingTop + paddingBottom

    objectName: "detailPageFrame"
    contentWidth: width
    contentHeight: pageColumn.height
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: pageColumn

        width: frame.width

        Item {
            width: frame.width
            height: frame.headerHeight

            Item {
                id: headerSlot
                objectName: "detailPageHeader"
                x: frame.columnX + frame.paddingLeft
                y: frame.paddingTop
                width: frame.columnWidth - frame.paddingLeft - frame.paddingRight
                height: childrenRect.height
            }
        }
        BottomPinnedFill {
            width: frame.width
            viewportHeight: frame.height
            precedingExtent: frame.headerHeight

            // The page's width, with the body in its column between its paddings; 32 above it, 24 below
            // (and the clearance).
            Item {
                width: frame.width
                height: 32 + frame.paddingTop + bodySlot.height + 24 + frame.paddingBottom + frame.bottomClearance

                Item {
                    id: bodySlot
                    objectName: "detailPageBody"
                    x: frame.columnX + frame.paddingLeft
                    y: 32 + frame.paddingTop
                    width: frame.columnWidth - frame.paddingLeft - frame.paddingRight
                    height: childrenRect.height
                }
            }
        }
    }
}
