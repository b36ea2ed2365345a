import QtQuick

// The application's logo picture, scaled to the item. It is drawn into a canvas, which owns the one
// texture: an Image would leave the picture in the process-wide picture cache after its window closed.
Canvas {
    id: canvas

    readonly property url picture: Qt.resolvedUrl("logo.png")
    // Image.Ready once the picture is drawn, like an Image's status.
    property int status: Image.Loading

    function pictureArrived() {
        status = Image.Ready
        requestPaint()
    }

    renderStrategy: Canvas.Immediate
    // A picture another canvas loaded already is there at once, without imageLoaded.
    Component.onCompleted: {
        loadImage(picture)
        if (isImageLoaded(picture))
            pictureArrived()
    }
    onImageLoaded: pictureArrived()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        if (isImageLoaded(picture))
            ctx.drawImage(picture, 0, 0, width, height)
    }
}
