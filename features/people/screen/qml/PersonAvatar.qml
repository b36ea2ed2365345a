import QtQuick
import Quellory.Ui.Theme

// A person's round picture, or their initials on their colour while no picture can be shown.
Item {
    id: avatar

    required property WindowTheme theme
    property string initials: ""
    property color tint: "grey"
    property string source: ""
    property real size: 40

    width: avatar.size
    height: avatar.size

    Rectangle {
        anchors.fill: parent
        radius: avatar.size / 2
        visible: picture.status !== Image.Ready
        color: Qt.rgba(avatar.tint.r, avatar.tint.g, avatar.tint.b, 0.18)

        Text {
            anchors.centerIn: parent
            text: avatar.initials
            textFormat: Text.PlainText
            color: avatar.theme.ink
            font: avatar.theme.textFont("caption", { weight: Font.Bold })
        }
    }

    Image {
        id: picture

        anchors.fill: parent
        visible: picture.status === Image.Ready
        source: avatar.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        layer.enabled: picture.visible
        layer.effect: null
    }
}
