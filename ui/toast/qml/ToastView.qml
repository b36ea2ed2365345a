pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellory.Ui.Toast
import Quellory.Ui.Theme

// One toast: tone icon, message and action buttons on the inverted ink, at the bottom of the area,
// sliding and fading in and out. What the buttons, the swipe and the timer do is the presenter's.
Item {
    id: view

    required property ToastPresenter presenter
    // The window's Theme; the view reads it through its ToastStyle.
    required property WindowTheme theme
    required property real areaWidth
    required property real areaHeight
    // Room taken at the bottom by the platform (keyboard, safe area).
    required property real keyboardInset
    required property real bottomSafeArea
    readonly property real bottomOffset: style.bottomOffset(keyboardInset, bottomSafeArea,
                                                            presenter.bottomOverlayInset)
    readonly property alias style: style
    // Slide (in view heights) and opacity; at rest when the platform asks for no animation.
    property real slide: view.presenter.animated ? 1 : 0
    property real fade: view.presenter.animated ? 0 : 1

    objectName: "toastView"
    width: style.width(areaWidth)
    height: box.height
    x: (areaWidth - width) / 2
    y: areaHeight - bottomOffset - height

    ToastStyle {
        id: style

        theme: view.theme
        toneToken: view.presenter.toneColorToken
    }

    Component.onCompleted: if (presenter.animated) entry.start()

    Connections {
        target: view.presenter

        function onChanged() {
            if (!view.presenter.dismissing)
                return
            if (view.presenter.animated && !exit.running) {
                entry.stop()
                exit.start()
            }
        }
    }

    ParallelAnimation {
        id: entry

        NumberAnimation {
            target: view
            property: "slide"
            to: 0
            duration: style.enterDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: style.enterCurve
        }
        NumberAnimation {
            target: view
            property: "fade"
            to: 1
            duration: style.enterDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: style.enterCurve
        }
    }

    ParallelAnimation {
        id: exit

        NumberAnimation {
            target: view
            property: "slide"
            to: 1
            duration: style.exitDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: style.exitCurve
        }
        NumberAnimation {
            target: view
            property: "fade"
            to: 0
            duration: style.exitDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: style.exitCurve
        }
    }

    // The small shadow, one rectangle per layer.
    Repeater {
        model: style.shadow

        delegate: Rectangle {
            required property var modelData

            x: box.x + modelData.offsetX - modelData.spreadRadius
            y: box.y + modelData.offsetY - modelData.spreadRadius
            width: box.width + 2 * modelData.spreadRadius
            height: box.height + 2 * modelData.spreadRadius
            radius: box.radius + modelData.spreadRadius
            color: modelData.color
            opacity: view.fade
        }
    }

    Rectangle {
        id: box

        objectName: "toastBox"
        width: view.width
        height: row.implicitHeight + 2 * style.paddingVertical
        y: view.slide * height
        opacity: view.fade
        radius: style.radius
        color: style.boxColor
        Accessible.role: Accessible.AlertMessage
        Accessible.name: view.presenter.message

        DragHandler {
            id: drag

            property real lastVelocity: 0

            target: null
            xAxis.enabled: false
            onCentroidChanged: if (active) lastVelocity = centroid.velocity.y
            onActiveChanged: {
                if (!active)
                    view.presenter.endDrag(lastVelocity)
            }
        }

        RowLayout {
            id: row

            x: style.paddingHorizontal
            y: style.paddingVertical
            width: parent.width - 2 * style.paddingHorizontal
            spacing: style.gap

            Text {
                objectName: "toastToneIcon"
                Layout.alignment: Qt.AlignVCenter
                text: view.presenter.toneIcon
                textFormat: Text.PlainText
                font.family: style.iconFontFamily
                font.pixelSize: style.iconSize
                color: style.toneColor
            }

            Text {
                objectName: "toastMessage"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: view.presenter.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: view.presenter.maxLines > 0 ? view.presenter.maxLines : 2147483647
                elide: view.presenter.maxLines > 0 ? Text.ElideRight : Text.ElideNone
                font: style.messageFont
                lineHeightMode: Text.FixedHeight
                lineHeight: style.messageLineHeight
                color: style.messageColor
            }

            Row {
                id: buttons

                readonly property var labels: view.presenter.visible ? view.presenter.buttonLabels() : []

                Layout.alignment: Qt.AlignVCenter
                visible: labels.length > 0
                spacing: style.buttonGap

                Repeater {
                    model: buttons.labels

                    delegate: Rectangle {
                        id: button

                        required property string modelData
                        required property int index
                        // The last button is the action; an undo toast's first of two is "Wrong person".
                        readonly property bool primary: index === buttons.labels.length - 1
                        readonly property string hint: primary ? view.presenter.undoShortcutHint() : ""

                        objectName: "toastButton_" + modelData
                        implicitWidth: content.implicitWidth + 2 * style.buttonPaddingHorizontal
                        implicitHeight: content.implicitHeight + 2 * style.buttonPaddingVertical
                        width: implicitWidth
                        height: implicitHeight
                        radius: style.buttonRadius
                        color: Qt.rgba(style.actionColor.r, style.actionColor.g, style.actionColor.b,
                                       style.actionColor.a * style.buttonFillOpacity)
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Accessible.onPressAction: activate()

                        function activate() {
                            if (button.primary)
                                view.presenter.pressAction()
                            else
                                view.presenter.pressSecondary()
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            visible: mouse.containsMouse
                            color: Qt.rgba(style.actionColor.r, style.actionColor.g, style.actionColor.b,
                                           style.actionColor.a * style.buttonHoverOpacity)
                        }

                        Row {
                            id: content

                            x: style.buttonPaddingHorizontal
                            y: style.buttonPaddingVertical
                            spacing: style.hintGap

                            // Inside a delegate's Text, `style` is the Text's own outline style,
                            // not the view's ToastStyle: these go through the view.
                            Text {
                                objectName: "toastButtonLabel_" + button.modelData
                                anchors.verticalCenter: parent.verticalCenter
                                text: button.modelData
                                textFormat: Text.PlainText
                                font: view.style.buttonFont
                                color: view.style.actionColor
                            }
                            Text {
                                objectName: "toastButtonHint_" + button.modelData
                                anchors.verticalCenter: parent.verticalCenter
                                visible: button.hint !== ""
                                text: button.hint
                                textFormat: Text.PlainText
                                font: view.style.hintFont
                                color: view.style.actionColor
                                opacity: view.style.hintOpacity
                            }
                        }

                        MouseArea {
                            id: mouse

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: button.activate()
                        }
                    }
                }
            }

            Canvas {
                id: ring

                property real remaining: 1

                objectName: "toastCountdownRing"
                visible: view.presenter.hasCountdown
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: style.ringSize
                implicitHeight: style.ringSize
                onRemainingChanged: requestPaint()

                // Runs from 1 to 0 over the toast's duration; stops where it is once the toast leaves.
                NumberAnimation {
                    target: ring
                    property: "remaining"
                    from: 1
                    to: 0
                    duration: view.presenter.durationMs
                    running: view.presenter.hasCountdown && !view.presenter.dismissing
                }

                onPaint: {
                    const ctx = getContext("2d")
                    const centre = style.ringSize / 2
                    const r = (style.ringSize - style.ringStroke) / 2
                    const c = style.ringColor
                    ctx.reset()
                    ctx.lineWidth = style.ringStroke
                    ctx.lineCap = "round"
                    ctx.strokeStyle = Qt.rgba(c.r, c.g, c.b, c.a * style.ringTrackOpacity)
                    ctx.beginPath()
                    ctx.arc(centre, centre, r, 0, 2 * Math.PI)
                    ctx.stroke()
                    if (remaining <= 0)
                        return
                    ctx.strokeStyle = Qt.rgba(c.r, c.g, c.b, c.a * style.ringArcOpacity)
                    ctx.beginPath()
                    ctx.arc(centre, centre, r, -Math.PI / 2, -Math.PI / 2 + remaining * 2 * Math.PI)
                    ctx.stroke()
                }
            }
        }
    }
}
