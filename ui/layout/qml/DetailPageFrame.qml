import QtQuick

// The scrolling frame of a full-page detail screen: the item's own content at the top and its
// connections at the bottom, both held to the page's maximum width and centred. When everything is
// shorter than the window the body sits 24 px above the bottom; otherwise it follows the header
// after 32 px and the page scrolls.
Flickable {
    id: frame

    required property real maximumWidth
    property real paddingLeft: 0
    property real paddingRight: 0
    property real paddingTop: 0
    property real paddingBottom: 0
    property alias header: headerSlot.data
    property alias body: bodySlot.data

    readonly property real columnWidth: Math.min(frame.width, frame.maximumWidth)
    readonly property real columnX: (frame.width - columnWidth) / 2
    readonly property real headerHeight: headerSlot.childrenRect.height + paddingTop + paddingBottom
    readonly property real bodyHeight: 32 + bodySlot.childrenRect.height + 24 + paddingTop + paddingBottom

    objectName: "detailPageFrame"
    contentWidth: width
    contentHeight: headerHeight + Math.max(height - headerHeight, bodyHeight)
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Item {
        id: headerSlot
        objectName: "detailPageHeader"
        x: frame.columnX + frame.paddingLeft
        y: frame.paddingTop
        width: frame.columnWidth - frame.paddingLeft - frame.paddingRight
        height: childrenRect.height
    }

    Item {
        id: bodySlot
        objectName: "detailPageBody"
        x: frame.columnX + frame.paddingLeft
        // At the bottom of the room left below the header, with 24 below it.
        y: frame.contentHeight - 24 - frame.paddingBottom - height
        width: frame.columnWidth - frame.paddingLeft - frame.paddingRight
        height: childrenRect.height
    }
}
