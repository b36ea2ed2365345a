import QtQuick
import Quellory.Attachments
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One kept upload that is not going up: its name, size and state ("Waiting to upload" or why its
// last attempt failed), with Retry and Remove.
Rectangle {
    id: waitingRow

    required property var row
    required property WindowTheme theme
    required property AttachmentsPanelModel model

    objectName: "waitingUpload_" + waitingRow.row.name
    height: Math.max(56, texts.implicitHeight + 16)
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: waitingRow.row.failed ? waitingRow.theme.error : waitingRow.theme.border

    Row {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        width: parent.width - 16

        // The kind's glyph, as the file's tile will show it.
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 8
            color: Qt.alpha(waitingRow.row.color, 0.1)

            Text {
                anchors.centerIn: parent
                text: waitingRow.row.icon
                textFormat: Text.PlainText
                font.family: waitingRow.theme.iconFontFamily
                font.pixelSize: 20
                color: waitingRow.row.color
            }
        }

        Column {
            id: texts

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - 10 - actions.width - 10
            spacing: 2

            Text {
                objectName: "waitingUploadName"
                width: parent.width
                text: waitingRow.row.name
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: waitingRow.theme.ink
                font: waitingRow.theme.textFont("bodySmall", { weight: Font.Medium })
            }
            Text {
                objectName: "waitingUploadState"
                width: parent.width
                text: waitingRow.row.size + " · " + waitingRow.row.state
                textFormat: Text.PlainText
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: waitingRow.row.failed ? waitingRow.theme.error : waitingRow.theme.inkTertiary
                font: waitingRow.theme.textFont("caption")
            }
        }

        Row {
            id: actions

            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Pressable {
                objectName: "waitingUploadRetry"
                theme: waitingRow.theme
                label: "Retry uploading " + waitingRow.row.name
                tooltip: "Retry"
                borderRadius: 8
                minSize: 36
                hoverColor: waitingRow.theme.hoverOverlay
                onActivated: waitingRow.model.retryUpload(waitingRow.row.id)

                Text {
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 8
                    bottomPadding: 8
                    text: "Retry"
                    textFormat: Text.PlainText
                    color: waitingRow.theme.accent
                    font: waitingRow.theme.textFont("bodySmall", { weight: Font.Medium })
                }
            }
            Pressable {
                objectName: "waitingUploadRemove"
                theme: waitingRow.theme
                label: "Remove " + waitingRow.row.name
                tooltip: "Remove"
                borderRadius: 8
                minSize: 36
                hoverColor: waitingRow.theme.hoverOverlay
                onActivated: waitingRow.model.removeUpload(waitingRow.row.id)

                Text {
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 8
                    bottomPadding: 8
                    text: "Remove"
                    textFormat: Text.PlainText
                    color: waitingRow.theme.inkSecondary
                    font: waitingRow.theme.textFont("bodySmall", { weight: Font.Medium })
                }
            }
        }
    }
}
