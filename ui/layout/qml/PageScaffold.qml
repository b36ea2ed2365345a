import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// A full page's frame: the window background, the content centred at a readable width with its
// side padding, and page scrolling: a mouse wheel or trackpad anywhere over the page, the margins
// beside the content included, scrolls the page's list. The list is put on the page scroll stack
// while the page lives.
Rectangle {
    id: root

    required property WindowTheme theme
    // Infinity for no limit.
    property real maxContentWidth: Infinity
    property real horizontalPadding: 0
    // Desktop windows have no system insets; kept so pages say what they would want on a device.
    property bool safeArea: true
    // The page's vertical list.
    property Flickable scrollView: null
    default property alias content: padded.data
    readonly property alias contentBox: column
    property Flickable registered: null

    color: root.theme.background

    function register() {
        if (root.registered === root.scrollView)
            return;
        if (root.registered)
            PageScrollStack.remove(root.registered);
        root.registered = root.scrollView;
        if (root.registered)
            PageScrollStack.push(root.registered);
    }

    onScrollViewChanged: root.register()
    Component.onCompleted: root.register()
    Component.onDestruction: if (root.registered) PageScrollStack.remove(root.registered)

    // Under the content: it only sees wheel events that no view over it took.
    MouseArea {
        objectName: "pageWheelArea"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            const view = root.scrollView;
            if (!view || view.contentHeight <= view.height) {
                wheel.accepted = false;
                return;
            }
            view.contentY = LayoutRules.wheelScrolled(view.contentY, wheel.pixelDelta.y, wheel.angleDelta.y,
                                                      Qt.styleHints.wheelScrollLines, view.originY,
                                                      view.originY + view.contentHeight - view.height);
            wheel.accepted = true;
        }
    }

    Item {
        id: column

        objectName: "pageColumn"
        width: Math.min(root.width, root.maxContentWidth)
        height: root.height
        x: (root.width - width) / 2

        Item {
            id: padded

            x: root.horizontalPadding > 0 ? root.horizontalPadding : 0
            width: Math.max(0, column.width - 2 * x)
            height: column.height
        }
    }
}
