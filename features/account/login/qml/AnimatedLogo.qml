import QtQuick
import Quellory.Account.Login
import Quellory.Ui.Widgets

// The login page's logo: the application's logo picture (LogoPicture, as everywhere else) with two
// painted eyes over it. Where the eyes look, the lid and the squash come from the AppLogoModel;
// without one the picture stands still with open eyes.
Item {
    id: logo

    property AppLogoModel logoModel: null
    readonly property real lid: logoModel ? logoModel.lid : 0
    readonly property point leftPupil: logoModel ? logoModel.leftPupil : Qt.point(0, 0)
    readonly property point rightPupil: logoModel ? logoModel.rightPupil : Qt.point(0, 0)

    implicitWidth: 120
    implicitHeight: 120

    // The pointer in page coordinates of `page`, or none when it left the page.
    function follow(page, point) {
        if (!logo.logoModel)
            return
        if (point === null)
            logo.logoModel.clearPointer()
        else
            logo.logoModel.setPointer(logo.mapFromItem(page, point.x, point.y))
    }

    Item {
        id: body

        width: 120
        height: 120
        transform: Scale {
            origin.x: 60
            origin.y: 120
            xScale: logo.logoModel ? logo.logoModel.scaleX : 1
            yScale: logo.logoModel ? logo.logoModel.scaleY : 1
        }

        // The application's one logo picture; the eyes are painted over it.
        LogoPicture {
            objectName: "logoPicture"
            anchors.fill: parent
        }
        Canvas {
            id: eyes

            anchors.fill: parent
            renderStrategy: Canvas.Immediate

            function drawEye(ctx, cx, cy, pupil) {
                const w = width
                const r = 0.05 * w
                if (logo.lid >= 0.98) {
                    ctx.fillStyle = Qt.rgba(0xFB / 255, 0xEA / 255, 0xCC / 255, 1)
                    ctx.beginPath()
                    ctx.arc(cx, cy, r, 0, 2 * Math.PI)
                    ctx.fill()
                    ctx.strokeStyle = Qt.rgba(0x2C / 255, 0x2A / 255, 0x27 / 255, 1)
                    ctx.lineWidth = 0.15 * r
                    ctx.lineCap = "round"
                    ctx.beginPath()
                    ctx.moveTo(cx - 0.7 * r, cy)
                    ctx.lineTo(cx + 0.7 * r, cy)
                    ctx.stroke()
                    return
                }
                ctx.save()
                ctx.beginPath()
                ctx.arc(cx, cy, r, 0, 2 * Math.PI)
                ctx.clip()
                ctx.translate(cx, cy)
                ctx.scale(1, Math.max(0.001, 1 - logo.lid))
                ctx.translate(-cx, -cy)
                ctx.fillStyle = "white"
                ctx.beginPath()
                ctx.arc(cx, cy, r, 0, 2 * Math.PI)
                ctx.fill()
                ctx.fillStyle = Qt.rgba(0x1A / 255, 0x1A / 255, 0x1A / 255, 1)
                ctx.beginPath()
                ctx.arc(cx + pupil.x, cy + pupil.y, 0.02 * w, 0, 2 * Math.PI)
                ctx.fill()
                ctx.restore()
            }

            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                drawEye(ctx, 0.375 * width, 0.518 * height, logo.leftPupil)
                drawEye(ctx, 0.625 * width, 0.518 * height, logo.rightPupil)
            }
        }

        TapHandler {
            onTapped: if (logo.logoModel) logo.logoModel.tap()
        }
    }

    onLidChanged: eyes.requestPaint()
    onLeftPupilChanged: eyes.requestPaint()
    onRightPupilChanged: eyes.requestPaint()
}
