import QtQuick
import Quellory.Ui.Controls

// One saved version: its dot on the timeline, its title, when it was saved and by whom; the whole
// row opens its preview.
Pressable {
    id: row

    required property var entry
    readonly property bool first: row.entry.first === true
    readonly property bool last: row.entry.last === true

    objectName: "versionRow"
    label: String(row.entry.accessibleName)
    width: ListView.view ? ListView.view.width : implicitWidth
    height: Math.max(56, texts.implicitHeight + 16)
    hoverColor: row.theme.hoverOverlay
    borderRadius: 8

    Item {
        width: row.width
        height: row.height

        // The timeline: no line above the first dot, none below the last.
        Item {
            id: timeline

            x: 16
            width: 16
            height: parent.height

            Rectangle {
                visible: !row.first
                x: (timeline.width - width) / 2
                width: 2
                height: dot.y
                color: row.theme.divider
            }
            Rectangle {
                id: dot

                x: (timeline.width - width) / 2
                y: 20
                width: 10
                height: 10
                radius: 5
                color: row.first ? row.theme.ink : row.theme.inkTertiary
            }
            Rectangle {
                visible: !row.last
                x: (timeline.width - width) / 2
                y: dot.y + dot.height
                width: 2
                height: timeline.height - y
                color: row.theme.divider
            }
        }

        Column {
            id: texts

            x: timeline.x + timeline.width + 12
            y: 8
            width: parent.width - x - 48
            spacing: 4

            Text {
                objectName: "versionRowTitle"
                width: texts.width
                text: String(row.entry.title)
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: row.theme.ink
                font: row.theme.textFont("rowTitle")
            }
            Row {
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(row.entry.time)
                    textFormat: Text.PlainText
                    color: row.theme.inkSecondary
                    font: row.theme.textFont("caption")
                }
                ChangeSourceBadge {
                    objectName: "changeSourceBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: row.theme
                    text: String(row.entry.badge)
                    tone: row.entry.badgeColor
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            x: parent.width - width - 16
            anchors.verticalCenter: parent.verticalCenter
            text: row.theme.iconText(0xF102)
            font.family: row.theme.iconFontFamily
            font.pixelSize: 18
            color: row.theme.inkTertiary
        }
    }
}
