import QtQuick
import Quellory.Ui.Theme

// The frame of a trigger popup: a card on the surface colour, corners of 16, a 1 px divider
// border, content clipped to the corners; a header with an icon and a short title over the body.
Rectangle {
    id: root

    required property WindowTheme theme
    property int headerIcon: 0
    property string title: ""
    default property alias body: holder.data
    readonly property real headerHeight: header.height

    color: theme.surface
    radius: 16
    border.width: 1
    border.color: theme.divider
    clip: true

    Row {
        id: header

        x: 12
        y: 10
        height: 20
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(root.headerIcon)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 16
            color: root.theme.inkSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: root.theme.textFont("caption", { weight: Font.Bold })
            color: root.theme.inkSecondary
        }
    }
    Item {
        id: holder

        y: header.y + header.height + 6
        width: root.width
        height: root.height - y - 6
    }
}
