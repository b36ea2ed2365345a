import QtQuick

// A project's progress as a liquid level: a faint ring, and the inner disc filled from the bottom up
// to `fill` (0 to 1, as the model computes it).
Canvas {
    id: ring

    property color tint
    property real fill: 0
    property int size: 12

    objectName: "projectProgress"
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    onFillChanged: requestPaint()
    onTintChanged: requestPaint()
    onSizeChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        const centre = size / 2;
        ctx.lineWidth = 1.5;
        ctx.strokeStyle = Qt.alpha(tint, 0.3);
        ctx.beginPath();
        ctx.arc(centre, centre, (size - 1.5) / 2, 0, 2 * Math.PI);
        ctx.stroke();
        if (fill <= 0)
            return;
        ctx.save();
        ctx.beginPath();
        ctx.rect(0, size * (1 - fill), size, size * fill);
        ctx.clip();
        ctx.fillStyle = tint;
        ctx.beginPath();
        ctx.arc(centre, centre, (size - 3) / 2, 0, 2 * Math.PI);
        ctx.fill();
        ctx.restore();
    }
}
