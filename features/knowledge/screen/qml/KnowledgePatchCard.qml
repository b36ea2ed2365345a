import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Theme

// One proposed change: its operation badge and confidence, the assistant's description, what it
// proposes, and Reject / Approve.
Rectangle {
    id: root

    required property WindowTheme theme
    required property KnowledgeBaseModel page
    required property string patchId
    required property var patch

    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: root.theme.surface
    border.width: 1
    border.color: root.theme.divider

    Column {
        id: column

        x: 14
        y: 14
        width: root.width - 28
        spacing: 10

        Item {
            width: column.width
            height: 26

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                height: 24
                width: badge.implicitWidth + 16
                radius: 12
                color: root.patch.badgeTint

                Row {
                    id: badge

                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.theme.iconText(root.patch.badgeIcon)
                        textFormat: Text.PlainText
                        color: root.patch.badgeColor
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 14
                    }
                    Text {
                        objectName: "patchOperationBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.patch.badgeLabel
                        textFormat: Text.PlainText
                        color: root.patch.badgeColor
                        font: root.theme.textFont("labelSmall")
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.theme.iconText(0xE8E5)
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 14
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.patch.confidence
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("caption")
                }
            }
        }
        Text {
            objectName: "patchDescription"
            width: column.width
            text: root.patch.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.theme.ink
            font: root.theme.textFont("bodyMedium", { weight: Font.Medium })
        }
        Rectangle {
            width: column.width
            height: proposed.implicitHeight + 20
            radius: 8
            color: root.theme.surfaceSunken

            Column {
                id: proposed

                x: 10
                y: 10
                width: parent.width - 20
                spacing: 4

                Text {
                    text: root.page.label("proposed")
                    textFormat: Text.PlainText
                    opacity: 0.6
                    color: root.theme.ink
                    font: root.theme.textFont("caption")
                }
                Text {
                    objectName: "patchProposed"
                    width: proposed.width
                    text: root.patch.proposed
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.theme.ink
                    font: root.theme.textFont("bodySmall")
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            KnowledgeButton {
                objectName: "patchReject"
                theme: root.theme
                variant: "outlined"
                tint: root.theme.error
                glyph: 0xF647
                text: root.page.label("reject")
                onActivated: root.page.reject(root.patchId)
            }
            KnowledgeButton {
                objectName: "patchApprove"
                theme: root.theme
                glyph: 0xE156
                text: root.page.label("approve")
                onActivated: root.page.approve(root.patchId)
            }
        }
    }
}
