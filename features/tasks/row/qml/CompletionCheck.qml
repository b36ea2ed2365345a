import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The 20-px check circle of a task row with its burst: it animates towards the fill, mark and pop
// targets of the row and draws the burst's dots; the row decides everything else.
Item {
    id: check

    required property TaskRowController row
    required property WindowTheme theme
    property real size: 20
    readonly property color ringColor: (check.row?.ringColor ?? "") === "" ? theme.inkMuted : theme[(check.row?.ringColor ?? "")]
    readonly property color fillColor: (check.row?.ringColor ?? "") === "" ? check.theme.primary : theme[(check.row?.ringColor ?? "")]
    readonly property color burstColor: (check.row?.burstColor ?? "") === "" ? check.theme.primary : theme[(check.row?.burstColor ?? "")]
    property real fill: (check.row?.checkFill ?? 0)
    property real mark: (check.row?.checkMark ?? 0)
    property real pop: (check.row?.checkPop ?? 0)
    property real burst: 0
    // The row's hand-off: a completion that takes the row away leaves the keys on its neighbour.
    property FocusHandoff focusHandoff: null

    objectName: "completionCheck"
    implicitWidth: 44
    implicitHeight: 44
    // A check box whose state follows the task's completion; Space or Enter flips it as a tap does.
    activeFocusOnTab: check.visible && check.row !== null
    Accessible.role: Accessible.CheckBox
    Accessible.name: (check.row?.checkLabel ?? "")
    Accessible.checkable: true
    Accessible.checked: (check.row?.checkValue ?? false)
    Accessible.onToggleAction: check.row?.tapCheck()
    Accessible.onPressAction: check.row?.tapCheck()
    Keys.onPressed: event => {
        if ((event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
                && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            check.focusHandoff?.prepare()
            check.row?.tapCheck()
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "focusRing"
        anchors.centerIn: parent
        width: check.size + 8
        height: check.size + 8
        radius: width / 2
        visible: check.activeFocus
        color: "transparent"
        border.width: 2
        border.color: check.theme.accent
    }

    Behavior on fill {
        enabled: (check.row?.checkAnimating ?? false)
        NumberAnimation { duration: (check.row?.fillMs ?? 0); easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
    }
    Behavior on mark {
        enabled: (check.row?.checkAnimating ?? false)
        NumberAnimation { duration: (check.row?.checkMs ?? 0); easing.type: Easing.Bezier; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1] }
    }
    Behavior on pop {
        enabled: (check.row?.checkAnimating ?? false)
        NumberAnimation { duration: (check.row?.popMs ?? 0) }
    }

    onFillChanged: painter.requestPaint()
    onMarkChanged: painter.requestPaint()
    onRingColorChanged: painter.requestPaint()

    Connections {
        target: check.row

        function onBurstSerialChanged() {
            burstAnimation.restart()
        }
    }

    NumberAnimation {
        id: burstAnimation

        target: check
        property: "burst"
        from: 0
        to: 1
        duration: (check.row?.burstMs ?? 0)
    }

    // 1 -> 1.1 -> 0.95 -> 1 over the pop, weights 40, 30, 30.
    function popScale(t: real): real {
        if (t <= 0 || t >= 1)
            return 1
        if (t < 0.4)
            return 1 + 0.1 * t / 0.4
        if (t < 0.7)
            return 1.1 - 0.15 * (t - 0.4) / 0.3
        return 0.95 + 0.05 * (t - 0.7) / 0.3
    }

    function blend(a: color, b: color, t: real): color {
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1)
    }

    Canvas {
        id: painter

        anchors.centerIn: parent
        width: check.size
        height: check.size
        scale: check.popScale(check.pop)

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!check.row)
                return
            const s = check.row.ringStroke
            const size = check.size
            ctx.lineWidth = s
            ctx.strokeStyle = check.blend(check.ringColor, check.fillColor, check.fill)
            ctx.beginPath()
            ctx.arc(size / 2, size / 2, size / 2 - s / 2, 0, Math.PI * 2)
            ctx.stroke()
            if (check.fill > 0) {
                ctx.fillStyle = check.fillColor
                ctx.beginPath()
                ctx.arc(size / 2, size / 2, (size / 2 - s) * check.fill, 0, Math.PI * 2)
                ctx.fill()
            }
            const preview = check.row.checkHovered && check.mark <= 0
            const points = check.row.checkMarkPoints(size, preview ? 1 : check.mark)
            if (points.length < 2)
                return
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.strokeStyle = preview ? Qt.rgba(check.ringColor.r, check.ringColor.g, check.ringColor.b, 0.35)
                                      : check.theme.onFill
            ctx.beginPath()
            ctx.moveTo(points[0].x, points[0].y)
            for (let i = 1; i < points.length; ++i)
                ctx.lineTo(points[i].x, points[i].y)
            ctx.stroke()
        }
    }

    Connections {
        target: check.row

        function onCheckHoveredChanged() {
            painter.requestPaint()
        }
    }

    Canvas {
        id: burstPainter

        anchors.centerIn: parent
        width: check.size * 3
        height: check.size * 3
        visible: check.burst > 0 && check.burst < 1
        property real progress: check.burst
        onProgressChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!check.row)
                return
            const dots = check.row.burstDots(progress, check.size, check.burstColor)
            for (const dot of dots) {
                ctx.fillStyle = dot.color
                ctx.beginPath()
                ctx.arc(width / 2 + dot.x, height / 2 + dot.y, dot.radius, 0, Math.PI * 2)
                ctx.fill()
            }
        }
    }

    MouseArea {
        objectName: "checkArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: { if (check.row) check.row.checkHovered = true }
        onExited: { if (check.row) check.row.checkHovered = false }
        onClicked: check.row?.tapCheck()
    }
}
