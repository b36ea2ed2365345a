import QtQuick

// The check painter shared by the check controls: ring blended towards the fill colour, the fill
// disc, the drawn part of the check mark (or the pale hover preview), scaled by the pop.
Canvas {
    id: painter

    property real fill: 0
    property real mark: 0
    property real pop: 0
    property real stroke: 1.5
    // Set by the owner from its theme.
    property color ringColor: "transparent"
    property color fillColor: "transparent"
    property color markColor: "transparent"
    property bool preview: false
    // [{x, y}] of the check mark for a progress; the owner's checkMarkPoints.
    property var markPoints: function(size, progress) { return [] }

    onFillChanged: requestPaint()
    onMarkChanged: requestPaint()
    onPreviewChanged: requestPaint()
    onRingColorChanged: requestPaint()
    onFillColorChanged: requestPaint()
    scale: popScale(pop)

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

    onPaint: {
        const ctx = getContext("2d")
        const s = painter.stroke
        const size = painter.width
        ctx.reset()
        ctx.lineWidth = s
        ctx.strokeStyle = painter.blend(painter.ringColor, painter.fillColor, painter.fill)
        ctx.beginPath()
        ctx.arc(size / 2, size / 2, size / 2 - s / 2, 0, Math.PI * 2)
        ctx.stroke()
        if (painter.fill > 0) {
            ctx.fillStyle = painter.fillColor
            ctx.beginPath()
            ctx.arc(size / 2, size / 2, (size / 2 - s) * painter.fill, 0, Math.PI * 2)
            ctx.fill()
        }
        const preview = painter.preview && painter.mark <= 0
        const points = painter.markPoints(size, preview ? 1 : painter.mark)
        if (points.length < 2)
            return
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.strokeStyle = preview ? Qt.rgba(painter.ringColor.r, painter.ringColor.g, painter.ringColor.b, 0.35) : painter.markColor
        ctx.beginPath()
        ctx.moveTo(points[0].x, points[0].y)
        for (let i = 1; i < points.length; ++i)
            ctx.lineTo(points[i].x, points[i].y)
        ctx.stroke()
    }
}
