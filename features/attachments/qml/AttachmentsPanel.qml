pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Attachments
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The "Attachments" section of one task or note: the header with the add button, the upload row
// while a file goes up, a row per kept upload waiting to go up, and one tile per attachment.
Column {
    id: panel

    required property AttachmentsPanelModel model
    required property WindowTheme theme
    // Adding, the tile menus and deleting are offered.
    property bool editable: true
    // For an item without attachments only an "Add attachment" row shows (the side panel).
    property bool compactWhenEmpty: false

    objectName: "attachmentsPanel"
    width: 0
    spacing: 6
    Binding {
        panel.model.editable: panel.editable
    }
    Binding {
        panel.model.compactWhenEmpty: panel.compactWhenEmpty
    }

    Pressable {
        objectName: "addAttachmentCompact"
        visible: panel.model.presentation === "compact"
        width: panel.width
        height: 44
        theme: panel.theme
        label: "Add attachment"
        borderRadius: 8
        hoverColor: panel.theme.hoverOverlay
        onActivated: panel.model.add()

        Row {
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: panel.theme.iconText(0xE0B1)
                textFormat: Text.PlainText
                font.family: panel.theme.iconFontFamily
                font.pixelSize: 16
                color: panel.theme.inkSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Add attachment"
                textFormat: Text.PlainText
                color: panel.theme.inkSecondary
                font: panel.theme.textFont("bodySmall")
            }
        }
    }

    Column {
        objectName: "attachmentsSection"
        visible: panel.model.presentation === "full"
        width: panel.width
        spacing: 6

        Item {
            width: parent.width
            height: 44

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.theme.iconText(0xE0B1)
                    textFormat: Text.PlainText
                    font.family: panel.theme.iconFontFamily
                    font.pixelSize: 16
                    color: panel.theme.inkSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Attachments"
                    textFormat: Text.PlainText
                    color: panel.theme.inkSecondary
                    font: panel.theme.textFont("caption", { weight: Font.DemiBold })
                }
            }

            Pressable {
                objectName: "addAttachmentButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.model.editable
                enabled: !panel.model.uploading
                opacity: enabled ? 1 : 0.4
                theme: panel.theme
                label: "Add attachment"
                tooltip: "Add attachment"
                borderRadius: 8
                minSize: 44
                hoverColor: panel.theme.hoverOverlay
                onActivated: panel.model.add()

                Text {
                    text: panel.theme.iconText(0xE047)
                    textFormat: Text.PlainText
                    font.family: panel.theme.iconFontFamily
                    font.pixelSize: 20
                    color: panel.theme.inkSecondary
                }
            }
        }

        // The upload row.
        Column {
            objectName: "attachmentUploadRow"
            visible: panel.model.uploading
            width: parent.width
            spacing: 6

            Row {
                width: parent.width
                spacing: 8

                BusyIndicator {
                    width: 16
                    height: 16
                    running: panel.model.uploading
                }
                Text {
                    objectName: "attachmentUploadLabel"
                    width: parent.width - 24
                    text: "Uploading " + panel.model.uploadingName
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.Wrap
                    color: panel.theme.inkSecondary
                    font: panel.theme.textFont("bodySmall")
                }
            }
            // Unknown sizes spin; a known fraction fills a bar of its own (switching the toolkit's
            // bar from spinning to a value leaves its spinning parts behind).
            ProgressBar {
                visible: panel.model.uploadProgress < 0
                width: parent.width
                height: 3
                indeterminate: true
            }
            Rectangle {
                objectName: "attachmentUploadFraction"
                visible: panel.model.uploadProgress >= 0
                width: parent.width
                height: 3
                radius: 1.5
                color: panel.theme.divider
                Accessible.role: Accessible.ProgressBar
                Accessible.name: "Upload progress " + Math.round(Math.max(0, panel.model.uploadProgress) * 100) + "%"

                Rectangle {
                    width: parent.width * Math.min(1, Math.max(0, panel.model.uploadProgress))
                    height: parent.height
                    radius: parent.radius
                    color: panel.theme.accent
                }
            }
        }

        // Kept uploads not going up: after a failure worth retrying, or found kept at a start.
        Repeater {
            model: panel.model.waitingRows

            delegate: WaitingUploadRow {
                required property var modelData

                width: panel.width
                row: modelData
                theme: panel.theme
                model: panel.model
            }
        }

        Column {
            visible: panel.model.showsSkeleton
            width: parent.width
            spacing: 6

            Accessible.role: Accessible.StaticText
            Accessible.name: "Loading attachments"

            Repeater {
                model: 2

                delegate: Rectangle {
                    width: panel.width
                    height: 56
                    radius: 8
                    color: panel.theme.hoverOverlay
                }
            }
        }

        Text {
            objectName: "attachmentsFailed"
            visible: panel.model.listState === "failed"
            width: parent.width
            text: "Failed to load attachments. Check your connection and try again."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: panel.theme.error
            font: panel.theme.textFont("bodySmall")
        }

        Text {
            objectName: "attachmentsHint"
            visible: panel.model.listState === "empty" && !panel.model.uploading && panel.model.waitingRows.length === 0
            width: parent.width
            text: "Add files, images, or links"
            textFormat: Text.PlainText
            color: panel.theme.inkTertiary
            font: panel.theme.textFont("bodySmall")
        }

        Repeater {
            model: panel.model.rows

            delegate: AttachmentTileView {
                required property var modelData

                width: panel.width
                row: modelData
                theme: panel.theme
                model: panel.model
            }
        }
    }

    ImageViewer {
        id: viewer

        theme: panel.theme
        loader: panel.model.imageLoader
    }

    Connections {
        target: panel.model

        function onPreviewRequested(url: string, caption: string) {
            viewer.show(url, caption)
        }
    }
}
