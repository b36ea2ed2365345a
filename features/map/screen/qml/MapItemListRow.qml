import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Controls

// One item of the map's finder: the kind's icon in its colour, the title and a line of its kind and
// connections, and a check while it is the selected item. One button for screen readers.
Pressable {
    id: row

    // {key, itemKey, title, subtitle, label, icon, color, completed, selected}.
    required property var entry

    objectName: row.entry.key
    height: Math.max(48, texts.implicitHeight + 12)
    borderRadius: 8
    hoverColor: row.theme.surfaceSunken
    label: row.entry.label
    Accessible.checkable: true
    Accessible.checked: row.entry.selected

    Item {
        width: row.width
        height: row.height

        KindDot {
            id: glyph

            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            color: row.entry.color
            ring: row.theme.ink
            icon: row.theme.iconText(row.entry.icon)
            iconFamily: row.theme.iconFontFamily
            iconSize: 12
        }
        Column {
            id: texts

            anchors.left: glyph.right
            anchors.leftMargin: 12
            anchors.right: mark.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: texts.width
                text: row.entry.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: row.entry.completed ? row.theme.inkTertiary : row.theme.ink
                font: row.theme.textFont("rowTitle", { strikeout: row.entry.completed })
            }
            Text {
                width: texts.width
                text: row.entry.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: row.theme.inkTertiary
                font: row.theme.textFont("micro")
            }
        }
        Text {
            id: mark

            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: row.entry.selected
            width: row.entry.selected ? implicitWidth : 0
            text: row.theme.iconText(0xE156)
            textFormat: Text.PlainText
            font.family: row.theme.iconFontFamily
            font.pixelSize: 18
            color: row.theme.accent
        }
    }
}
