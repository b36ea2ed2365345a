import QtQuick
import Quellory.Ui.Controls

// One item of the Found view as a row to open it: the kind's badge, the title and a second line.
// "heading" heads a group, "item" is a row of its own, "minor" sits under a heading.
Pressable {
    id: row

    // {title, subtitle, icon, color, completed, label}.
    required property var entry
    property string rowStyle: "item"

    readonly property bool minor: row.rowStyle === "minor"

    height: Math.max(row.minor ? 32 : 44, texts.implicitHeight + (row.minor ? 8 : 16))
    borderRadius: 8
    hoverColor: theme.surfaceSunken
    label: row.entry.label
    tooltip: "Open " + row.entry.title

    Item {
        width: row.width
        height: row.height

        Rectangle {
            id: badge

            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 6
            color: row.minor ? "transparent" : Qt.alpha(row.entry.color, 0.14)

            Text {
                anchors.centerIn: parent
                text: row.theme.iconText(row.entry.icon)
                textFormat: Text.PlainText
                font.family: row.theme.iconFontFamily
                font.pixelSize: row.minor ? 14 : 16
                color: row.entry.color
            }
        }
        Column {
            id: texts

            anchors.left: badge.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: texts.width
                text: row.entry.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: row.minor ? row.theme.textFont("caption", { strikeout: row.entry.completed })
                                : row.theme.textFont("rowTitle", { weight: row.rowStyle === "heading" ? Font.Bold : Font.Medium,
                                                                   strikeout: row.entry.completed })
                color: row.entry.completed ? row.theme.inkTertiary : row.minor ? row.theme.inkSecondary : row.theme.ink
            }
            Text {
                visible: text.length > 0
                width: texts.width
                text: row.entry.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.theme.inkTertiary
                font: row.theme.textFont("micro")
            }
        }
    }
}
