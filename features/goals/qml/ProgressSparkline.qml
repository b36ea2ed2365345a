import QtQuick

// The progress log's chart: a line through the logged values (oldest first, each given as a fraction
// of the chart's height), the area under it at 10 % of the colour, and a dot on the last value.
// Nothing is drawn below two values.
Canvas {
    id: chart

    property var points: []
    property color lineColor: "transparent"
    readonly property real inset: 16

    onPointsChanged: chart.requestPaint()
    onLineColorChanged: chart.requestPaint()
    onWidthChanged: chart.requestPaint()
    onHeightChanged: chart.requestPaint()

    onPaint: {
        const ctx = chart.getContext("2d")
        ctx.reset()
        const values = chart.points
        if (!values || values.length < 2)
            return
        const w = chart.width - 2 * chart.inset
        const h = chart.height - 2 * chart.inset
        const step = w / (values.length - 1)
        const at = i => ({ x: chart.inset + i * step, y: chart.inset + h - Math.max(0, Math.min(1, values[i])) * h })
        ctx.beginPath()
        const first = at(0)
        ctx.moveTo(first.x, first.y)
        for (let i = 1; i < values.length; ++i) {
            const p = at(i)
            ctx.lineTo(p.x, p.y)
        }
        ctx.lineTo(chart.inset + w, chart.inset + h)
        ctx.lineTo(chart.inset, chart.inset + h)
        ctx.closePath()
        ctx.fillStyle = Qt.alpha(chart.lineColor, 0.1)
        ctx.fill()
        ctx.beginPath()
        ctx.moveTo(first.x, first.y)
        for (let j = 1; j < values.length; ++j) {
            const q = at(j)
            ctx.lineTo(q.x, q.y)
        }
        ctx.lineWidth = 2.5
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.strokeStyle = chart.lineColor
        ctx.stroke()
        const last = at(values.length - 1)
        ctx.beginPath()
        ctx.arc(last.x, last.y, 3.5, 0, 2 * Math.PI)
        ctx.fillStyle = chart.lineColor
        ctx.fill()
    }
}
