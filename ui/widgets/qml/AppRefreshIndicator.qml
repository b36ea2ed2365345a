import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// Pull-to-refresh around a scrollable view: a pull that starts at the top edge and passes 40 px
// asks for a refresh on release; the spinner (inkTertiary, stroke 2.5) stays until finishRefresh().
Item {
    id: root

    required property WindowTheme theme
    // The scrollable child; the indicator follows its drags.
    property Flickable flickable: null
    readonly property var indicatorStyle: WidgetStyle.refreshIndicator(root.theme)
    readonly property bool refreshing: pull.refreshing
    readonly property real pulled: root.flickable ? Math.max(0, -root.flickable.verticalOvershoot) : 0

    // Refresh started: the owner calls finishRefresh() when its work is done.
    signal refreshRequested()

    function beginPull(atEdge) {
        pull.fromEdge = atEdge && !pull.refreshing;
        pull.armed = false;
    }
    function pullTo(distance) {
        if (pull.fromEdge)
            pull.armed = distance >= root.indicatorStyle.displacement;
    }
    function release() {
        const starts = pull.armed && pull.fromEdge && !pull.refreshing;
        pull.fromEdge = false;
        pull.armed = false;
        if (starts) {
            pull.refreshing = true;
            root.refreshRequested();
        }
        return starts;
    }
    function finishRefresh() { pull.refreshing = false }

    QtObject {
        id: pull
        property bool fromEdge: false
        property bool armed: false
        property bool refreshing: false
    }

    Connections {
        target: root.flickable
        function onDraggingVerticallyChanged() {
            if (root.flickable.draggingVertically)
                root.beginPull(root.flickable.atYBeginning);
            else
                root.release();
        }
        function onVerticalOvershootChanged() {
            if (root.flickable.draggingVertically)
                root.pullTo(root.pulled);
        }
    }

    Item {
        id: indicator
        objectName: "refreshIndicator"
        width: 28
        height: 28
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.indicatorStyle.edgeOffset + (pull.refreshing ? root.indicatorStyle.displacement
                                                              : Math.min(root.pulled, root.indicatorStyle.displacement)) - height
        visible: pull.refreshing || root.pulled > 0
        z: 1

        Canvas {
            id: ring
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                ctx.strokeStyle = root.indicatorStyle.colour;
                ctx.lineWidth = root.indicatorStyle.strokeWidth;
                ctx.beginPath();
                ctx.arc(width / 2, height / 2, width / 2 - 3, 0, Math.PI * 1.5);
                ctx.stroke();
            }
        }
        RotationAnimation on rotation {
            running: pull.refreshing && !root.theme.reducedMotion
            loops: Animation.Infinite
            from: 0
            to: 360
            duration: 1000
        }
    }
}
