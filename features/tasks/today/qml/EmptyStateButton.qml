import QtQuick
import Quellory.Ui.Controls

// The action of a task list's empty state: a small icon and a label on the accent colour.
Pressable {
    id: root

    property string icon
    property int iconSize: 18
    property string text

    label: root.text
    borderRadius: 8
    minSize: 0

    Rectangle {
        width: row.implicitWidth + 28
        height: 32
        radius: 8
        color: root.hovered ? Qt.darker(root.theme.accent, 1.08) : root.theme.accent

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.icon
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: root.iconSize
                color: root.theme.background
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textFormat: Text.PlainText
                color: root.theme.background
                font: root.theme.textFont("labelLarge")
            }
        }
    }
}
