import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One file of the composer's upload list: its state, its name (and the failure under it), "Retry"
// when the failure can be retried, and a remove button.
Rectangle {
    id: row

    required property var entry
    required property WindowTheme theme

    signal retry()
    signal remove()

    readonly property bool failed: row.entry.status === "failed"

    objectName: "composerUploadRow"
    implicitHeight: Math.max(texts.implicitHeight, 24) + 12
    radius: 4
    color: row.theme.surface
    border.width: 1 / Screen.devicePixelRatio
    border.color: row.failed ? row.theme.accent : row.theme.divider

    Item {
        id: mark

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16

        AppSpinner {
            visible: row.entry.status === "uploading"
            theme: row.theme
            size: 16
            value: row.entry.progress
            label: "Uploading " + row.entry.name
        }
        Text {
            visible: row.entry.status !== "uploading"
            text: row.failed ? ControlIcons.close : ControlIcons.check
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: row.failed ? row.theme.accent : row.theme.inkSecondary
        }
    }

    Column {
        id: texts

        anchors.left: mark.right
        anchors.leftMargin: 8
        anchors.right: actions.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter

        Text {
            objectName: "composerUploadName"
            width: parent.width
            text: row.entry.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: row.theme.textFont("caption")
            color: row.theme.ink
        }
        Text {
            visible: row.entry.error !== ""
            width: parent.width
            text: row.entry.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: row.theme.textFont("caption")
            color: row.theme.accent
        }
    }

    Row {
        id: actions

        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Pressable {
            objectName: "composerUploadRetry"
            visible: row.entry.retryable
            theme: row.theme
            label: "Retry"
            borderRadius: 4
            hoverColor: row.theme.subtleTint
            implicitWidth: retryText.implicitWidth + 12
            implicitHeight: 24
            onActivated: row.retry()

            Text {
                id: retryText

                text: "Retry"
                textFormat: Text.PlainText
                font: row.theme.textFont("caption", { weight: Font.Medium })
                color: row.theme.ink
            }
        }
        Pressable {
            objectName: "composerUploadRemove"
            theme: row.theme
            label: "Remove " + row.entry.name
            tooltip: "Remove " + row.entry.name
            borderRadius: 4
            hoverColor: row.theme.subtleTint
            implicitWidth: 24
            implicitHeight: 24
            onActivated: row.remove()

            Text {
                text: ControlIcons.close
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 16
                color: row.theme.inkSecondary
            }
        }
    }
}
