import QtQuick
import Quellory.Ui.Controls

// A note filed nowhere yet, in the Inbox's Notes group: a note glyph and its title; a tap opens it.
Pressable {
    id: root

    property string title
    property int rowHeight: 28

    signal opened

    label: root.title.length > 0 ? root.title : "Untitled"
    borderRadius: 8
    minSize: 0
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
    onActivated: root.opened()

    Row {
        x: 20
        width: root.width - 40
        height: Math.max(root.rowHeight, titleText.implicitHeight) + 8
        spacing: 10

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xE605)
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkTertiary
        }
        Text {
            id: titleText

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 26
            text: root.title.length > 0 ? root.title : "Untitled"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.title.length > 0 ? root.theme.ink : root.theme.inkMuted
            font: root.theme.textFont("rowTitle")
        }
    }
}
