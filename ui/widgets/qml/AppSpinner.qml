import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The small circular progress indicator where a skeleton does not fit: indeterminate without a
// value (a quarter arc turning), else an arc of the value. Announced only when it has a label.
Item {
    id: root

    required property WindowTheme theme
    property real size: 20
    // 0..1, or below 0 for indeterminate.
    property real value: -1
    property color color: root.theme.inkTertiary
    property string label: ""
    readonly property real strokeWidth: WidgetStyle.spinnerStrokeWidth(root.size)

    implicitWidth: root.size
    implicitHeight: root.size
    Accessible.role: Accessible.Animation
    Accessible.name: root.label
    Accessible.ignored: root.label === ""

    Canvas {
        id: ring

        anchors.fill: parent
        onPaint: {
            const context = getContext("2d")
            context.reset()
            const sweep = root.value < 0 ? Math.PI / 2 : 2 * Math.PI * Math.max(0, Math.min(1, root.value))
            context.lineWidth = root.strokeWidth
            context.lineCap = "round"
            context.strokeStyle = root.color
            context.beginPath()
            context.arc(width / 2, height / 2, (Math.min(width, height) - root.strokeWidth) / 2,
                        -Math.PI / 2, -Math.PI / 2 + sweep, false)
            context.stroke()
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.value < 0 && root.visible && !root.theme.reducedMotion
        }
    }

    onValueChanged: ring.requestPaint()
    onColorChanged: ring.requestPaint()
    onSizeChanged: ring.requestPaint()
}
