import QtQuick
import Quellory.Ui.Widgets

// A shared entrance of rows and cards: after its delay the content fades in and slides up from a
// tenth of its own height below, over 300 ms with ease-out. With `animate` off, or under reduced
// motion, it shows at once. It runs once per item; one removed before its delay never starts.
Item {
    id: root

    required property WindowTheme theme
    property bool animate: true
    // Milliseconds.
    property int delay: 0
    default property alias content: holder.data
    property real progress: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Component.onCompleted: {
        if (!root.animate || root.theme.reducedMotion) {
            root.progress = 1;
            return;
        }
        wait.interval = root.delay;
        wait.start();
    }

    // Reduced motion switched on while waiting or running: show it whole.
    Connections {
        target: root.theme

        function onReducedMotionChanged() {
            if (root.theme.reducedMotion) {
                wait.stop();
                run.stop();
                root.progress = 1;
            }
        }
    }

    Timer {
        id: wait

        onTriggered: {
            if (root.theme.reducedMotion)
                root.progress = 1;
            else
                run.start();
        }
    }

    NumberAnimation {
        id: run

        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    // The content moves with its input: the pointer hits it where it is drawn.
    Item {
        id: holder

        objectName: "slideUpContent"
        width: parent.width
        height: parent.height
        y: (1 - root.progress) * 0.1 * root.height
        opacity: root.progress
    }
}
