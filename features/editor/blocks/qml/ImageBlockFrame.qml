pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Attachments
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// A picture block: the private image at the block's width, placed by its alignment; in an
// editable editor both edges drag to resize it. A tap opens the picture in the image viewer. A
// picture that cannot be loaded shows a quiet box in its place.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor
    property QtObject loader: null

    signal openImage(string url)

    ImageBlock {
        id: image

        editor: frame.editor
        blockKey: frame.blockKey
        loader: frame.loader
        availableWidth: frame.width
    }

    readonly property bool failed: picture.status === "failed"
    readonly property real naturalHeight: picture.naturalSize.width > 0
                                          ? picture.naturalSize.height * image.boxWidth / picture.naturalSize.width : 150
    readonly property real boxHeight: frame.failed ? Math.max(100, image.storedHeight > 0 ? image.storedHeight : 100)
                                                   : picture.status === "loading" ? 150
                                                   : image.storedHeight > 0 ? image.storedHeight : frame.naturalHeight

    hidesText: true
    implicitHeight: box.height + 8

    Item {
        id: box

        objectName: "imageBlockBox"
        y: 4
        width: image.boxWidth
        height: frame.boxHeight
        x: image.align === "left" ? 0 : image.align === "right" ? frame.width - width : (frame.width - width) / 2

        HoverHandler {
            id: hover
        }

        AuthImageView {
            id: picture

            objectName: "imageBlockPicture"
            anchors.fill: parent
            visible: !frame.failed
            radius: 6
            loader: frame.loader
            source: image.url
            onFailed: error => image.reportFailure(error)
        }

        Rectangle {
            objectName: "imageBlockLoading"
            anchors.fill: parent
            visible: picture.status === "loading"
            radius: 6
            color: frame.theme.hoverOverlay

            Accessible.role: Accessible.StaticText
            Accessible.name: "Loading this image"
        }

        Rectangle {
            objectName: "imageBlockFailure"
            anchors.fill: parent
            visible: frame.failed
            radius: 6
            color: frame.theme.surfaceSunken
            border.width: 1
            border.color: frame.theme.divider

            Text {
                anchors.centerIn: parent
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                text: "This image couldn't be loaded."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: frame.theme.inkSecondary
                font: frame.theme.textFont("caption", { weight: Font.Normal })
            }
        }

        TapHandler {
            onTapped: frame.openImage(image.url)
        }

        Repeater {
            model: image.editable ? ["left", "right"] : []

            delegate: Item {
                id: strip

                required property string modelData
                readonly property bool leftEdge: strip.modelData === "left"

                objectName: "imageBlockResize_" + strip.modelData
                x: strip.leftEdge ? 5 : box.width - 10
                width: 5
                height: box.height

                Rectangle {
                    anchors.centerIn: parent
                    visible: hover.hovered || image.dragging
                    width: 5
                    height: 40
                    radius: 5
                    color: Qt.rgba(0, 0, 0, 0.5)
                    border.width: 1
                    border.color: "white"
                }

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -3
                    cursorShape: Qt.SizeHorCursor
                    preventStealing: true
                    onPressed: mouse => image.startDrag(mapToItem(null, mouse.x, 0).x)
                    onPositionChanged: mouse => image.moveDrag(mapToItem(null, mouse.x, 0).x, strip.leftEdge)
                    onReleased: image.endDrag()
                    onCanceled: image.endDrag()
                }
            }
        }
    }
}
