import QtQuick
import Quellory.Ui.Controls

// One item a memory is about: its kind icon, its title (with the snippet when prominent, and its
// date when asked), and a small arrow; a click opens it.
Pressable {
    id: root

    property var tile: ({})
    property bool prominent: false
    property bool showDate: false

    implicitWidth: 320
    implicitHeight: column.implicitHeight + (root.prominent ? 24 : 18)
    borderRadius: 12
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.03)
    label: root.tile.title ?? ""

    Item {
        width: root.width
        height: root.height

        Rectangle {
            width: root.width
            height: root.height
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: root.theme.divider
        }
        Text {
            id: kindIcon

            x: 12
            y: root.prominent ? 12 : 9
            text: root.theme.iconText(root.tile.icon ?? 0xE889)
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font.family: root.theme.iconFontFamily
            font.pixelSize: 16
        }
        Column {
            id: column

            x: kindIcon.x + 16 + 10
            y: root.prominent ? 12 : 9
            width: root.width - x - 30
            spacing: root.prominent ? 3 : 2

            Text {
                objectName: "memoryTileTitle"
                width: column.width
                text: root.tile.title ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: root.prominent ? 4 : 2
                elide: Text.ElideRight
                color: root.theme.ink
                font: root.theme.textFont(root.prominent ? "rowTitle" : "bodySmall", { weight: Font.Bold })
            }
            Text {
                width: column.width
                visible: root.prominent && (root.tile.snippet ?? "").length > 0
                text: root.tile.snippet ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodySmall")
            }
            Text {
                width: column.width
                visible: root.showDate
                topPadding: root.prominent ? 2 : 0
                text: root.tile.date ?? ""
                textFormat: Text.PlainText
                maximumLineCount: 2
                color: root.theme.inkMuted
                font: root.theme.textFont("caption")
            }
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(0xE5E1)
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font.family: root.theme.iconFontFamily
            font.pixelSize: 10
        }
    }
}
