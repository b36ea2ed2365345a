import QtQuick

// A picture at an address, a square of the side length; the fallback (the children: an initials
// tile, say) shows while there is no address, until the first frame arrives and after a failure.
Item {
    id: box

    property string source
    property real side: 64
    property real radius: 12
    // The views shown in place of the picture.
    default property alias fallback: holder.data
    readonly property bool showsImage: picture.status === Image.Ready

    implicitWidth: box.side
    implicitHeight: box.side

    Item {
        id: holder

        anchors.fill: parent
        visible: !box.showsImage
    }

    Rectangle {
        id: mask

        anchors.fill: parent
        radius: box.radius
        visible: box.showsImage
        clip: true
        color: "transparent"

        Image {
            id: picture

            objectName: "remoteImage"
            anchors.fill: parent
            source: box.source
            visible: status === Image.Ready
            fillMode: Image.PreserveAspectCrop
            smooth: true
            mipmap: false
            asynchronous: true
            sourceSize.width: box.side * 2
            sourceSize.height: box.side * 2
        }
    }
}
