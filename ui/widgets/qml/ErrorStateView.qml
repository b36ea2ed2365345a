pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// A failure where content should have been: the full centred state (icon by kind, the message,
// "Try again" for a retryable failure) or the inline row in the error container. The retry
// button is made anew for every error, so a new failure starts a new cooldown.
Item {
    id: root

    required property ErrorStateModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts

    objectName: "errorStateView"
    implicitWidth: root.model.isInline ? inlineRow.implicitWidth : full.implicitWidth + 48
    implicitHeight: root.model.isInline ? inlineRow.implicitHeight : full.implicitHeight + 48

    Column {
        id: full

        visible: !root.model.isInline
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        spacing: 0

        Text {
            objectName: "errorStateIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model.iconGlyph
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: root.model.iconSize
            color: root.theme.error
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "errorStateMessage"
            width: Math.min(implicitWidth, Math.max(root.width - 48, 0))
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model.message
            textFormat: Text.PlainText
            font: root.fonts.bodyLarge
            color: root.theme.ink
        }
        Item { width: 1; height: root.model.showsRetry ? 24 : 0 }
        Repeater {
            model: root.model.showsRetry ? [root.model.retryKey] : []

            CooldownRetryButton {
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                theme: root.theme
                cooldownMs: root.model.retryAfterSeconds > 0 ? root.model.retryAfterSeconds * 1000 : 0
                onRetry: root.model.retry()
            }
        }
    }

    Rectangle {
        id: inlineRow

        visible: root.model.isInline
        implicitWidth: inlineContent.implicitWidth + 24
        implicitHeight: inlineContent.implicitHeight + 16
        width: Math.min(implicitWidth, root.width)
        height: implicitHeight
        radius: 8
        color: root.theme.errorContainer

        Row {
            id: inlineContent

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.iconGlyph
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: root.theme.onErrorContainer
            }
            Text {
                objectName: "errorRowMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(inlineRow.parent ? root.width - 24 - 24 - 40 : implicitWidth, 0))
                elide: Text.ElideRight
                text: root.model.message
                textFormat: Text.PlainText
                font: root.fonts.bodySmall
                color: root.theme.onErrorContainer
            }
            Repeater {
                model: root.model.showsRetry ? [root.model.retryKey] : []

                CooldownRetryButton {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    theme: root.theme
                    compact: true
                    cooldownMs: root.model.retryAfterSeconds > 0 ? root.model.retryAfterSeconds * 1000 : 0
                    onRetry: root.model.retry()
                }
            }
        }
    }
}
