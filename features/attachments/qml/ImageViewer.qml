import QtQuick
import QtQuick.Controls
import Quellory.Attachments
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The full-window image viewer: the picture fitted inside a dark backdrop (the wheel zooms it),
// "Close", and the caption when one is given.
Popup {
    id: viewer

    required property WindowTheme theme
    property QtObject loader: null
    property string url
    property string caption

    function show(imageUrl: string, text: string) {
        viewer.url = imageUrl
        viewer.caption = text
        picture.scale = 1
        viewer.open()
    }

    objectName: "imageViewer"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Qt.rgba(0, 0, 0, 0.92) }

    Item {
        anchors.fill: parent

        Item {
            id: stage

            anchors.fill: parent
            anchors.margins: 48
            anchors.bottomMargin: captionText.visible ? 96 : 72
            clip: true

            AuthImageView {
                id: picture

                objectName: "imageViewerPicture"
                anchors.fill: parent
                loader: viewer.opened || viewer.visible ? viewer.loader : null
                source: viewer.url
            }
            WheelHandler {
                target: picture
                property: "scale"
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            }
            Text {
                objectName: "imageViewerFailure"
                anchors.centerIn: parent
                visible: picture.status === "failed"
                text: "This image couldn't be loaded."
                textFormat: Text.PlainText
                color: "white"
                font: viewer.theme.textFont("bodySmall")
            }
        }

        Text {
            id: captionText

            objectName: "imageViewerCaption"
            anchors.bottom: closeButton.top
            anchors.bottomMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 48, 640)
            visible: viewer.caption !== ""
            text: viewer.caption
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: "white"
            font: viewer.theme.textFont("bodySmall")
        }

        ThemedButton {
            id: closeButton

            objectName: "imageViewerClose"
            theme: viewer.theme
            kind: "outlined"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Close"
            onClicked: viewer.close()
        }
    }
}
