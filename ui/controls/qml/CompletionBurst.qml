import QtQuick
import Quellory.Ui.Controls

// A ring of dots that flies out around its child when `controller.fire()` runs; draws above the
// child, ignores the pointer.
Item {
    id: root

    required property CompletionBurstController controller
    property real size: 20
    property color color: "transparent" // set by the owner from its theme
    property real progress: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Connections {
        target: root.controller

        function onFired() {
            run.restart()
        }
    }

    NumberAnimation {
        id: run

        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.controller.durationMs
    }

    Item {
        id: holder

        anchors.fill: parent
    }

    Canvas {
        objectName: "burstDots"
        anchors.centerIn: parent
        width: root.size * 3
        height: root.size * 3
        z: 1
        visible: root.progress > 0 && root.progress < 1
        layer.enabled: visible
        property real t: root.progress
        onTChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            for (const dot of root.controller.dots(t, root.size, root.color)) {
                ctx.fillStyle = dot.color
                ctx.beginPath()
                ctx.arc(width / 2 + dot.x, height / 2 + dot.y, dot.radius, 0, Math.PI * 2)
                ctx.fill()
            }
        }
    }
}
