import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The level, the XP so far and the way to the next level.
CardBox {
    id: root

    // {"name", "levelLine", "xp", "fraction", "caption", "percent"}
    required property var level

    objectName: "levelCard"
    implicitHeight: content.implicitHeight + 32

    Column {
        id: content

        x: 16
        y: 16
        width: root.width - 32
        spacing: 10

        Row {
            width: content.width
            spacing: 8

            Text {
                objectName: "levelName"
                width: Math.min(implicitWidth, content.width - levelLine.implicitWidth - xp.implicitWidth - 24)
                text: root.level.name ?? ""
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleMedium", { weight: Font.Bold })
                elide: Text.ElideRight
            }
            Text {
                id: levelLine

                anchors.baseline: parent.children[0].baseline
                text: root.level.levelLine ?? ""
                textFormat: Text.PlainText
                color: root.theme.inkMuted
                font: root.theme.textFont("caption", { features: { "tnum": 1 } })
            }
            Item {
                width: Math.max(0, content.width - parent.children[0].width - levelLine.implicitWidth - xp.implicitWidth - 24)
                height: 1
            }
            Text {
                id: xp

                anchors.baseline: parent.children[0].baseline
                text: root.level.xp ?? ""
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("caption", { features: { "tnum": 1 } })
            }
        }

        // The progress bar with its caption and percentage.
        Rectangle {
            width: content.width
            height: 8
            radius: 4
            color: Qt.alpha(root.theme.ink, 0.08)

            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, root.level.fraction ?? 0))
                height: parent.height
                radius: 4
                color: root.theme.accent
            }
        }
        Item {
            width: content.width
            height: caption.implicitHeight

            Text {
                id: caption

                objectName: "levelCaption"
                width: parent.width - percent.implicitWidth - 8
                text: root.level.caption ?? ""
                textFormat: Text.PlainText
                color: root.theme.inkMuted
                font: root.theme.textFont("caption")
                elide: Text.ElideRight
            }
            Text {
                id: percent

                anchors.right: parent.right
                text: root.level.percent ?? ""
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("caption", { weight: Font.Bold, features: { "tnum": 1 } })
            }
        }
    }
}
