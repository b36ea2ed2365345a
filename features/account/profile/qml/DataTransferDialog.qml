pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Account.Profile
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The overlay contents "ExportDataDialog" and "ImportDataDialog": the title and text, for the import
// the file button, the failure, then Cancel and the primary button with the transfer's progress.
// The host gives `content`, whose "form" is the DataTransferForm; finishing it closes the overlay.
Rectangle {
    id: box

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property DataTransferForm form: box.content && box.content.form ? box.content.form as DataTransferForm : null
    readonly property bool importing: box.form !== null && box.form.importing

    objectName: "dataTransferDialog"
    implicitWidth: 360 + 48
    implicitHeight: column.implicitHeight
    width: implicitWidth
    color: box.theme ? box.theme.surface : "white"
    radius: 16
    border.width: 1
    border.color: box.theme ? box.theme.divider : "grey"

    Column {
        id: column

        visible: box.form !== null && box.theme !== null
        width: box.width
        padding: 24
        spacing: 12

        Row {
            spacing: 8
            SettingsIcon {
                theme: box.theme
                icon: box.importing ? "file_upload" : "file_download"
                size: 22
                color: box.theme.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            SpokenText {
                objectName: "dataTransferTitle"
                heading: true
                text: box.importing ? "Import Data" : "Export Data"
                textFormat: Text.PlainText
                font: box.theme.textFont("dialogTitle")
                color: box.theme.ink
            }
        }
        SpokenText {
            width: column.width - 2 * column.padding
            text: box.importing ? "Import data from a Quellory export file. This adds to your existing data, nothing will be overwritten or deleted."
                                : "Export all your tasks, notes, projects, goals, contacts, chat history, and attachments as a zip file."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme.textFont("bodyMedium")
            color: box.theme.inkSecondary
        }
        DialogTextButton {
            objectName: "chooseImportFile"
            visible: box.importing
            focus: box.importing
            enabled: box.form !== null && !box.form.busy
            width: Math.min(implicitWidth, column.width - 2 * column.padding)
            theme: box.theme
            tint: box.theme.accent
            text: box.form ? box.form.fileLabel : ""
            onClicked: box.form.chooseFile()
        }
        ErrorBannerBox {
            visible: box.form !== null && box.form.error.length > 0
            width: column.width - 2 * column.padding
            theme: box.theme
            text: box.form ? box.form.error : ""
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            spacing: 8

            // Cancel stays enabled: it stops a running transfer.
            DialogTextButton {
                objectName: "dataTransferCancel"
                anchors.verticalCenter: parent.verticalCenter
                theme: box.theme
                text: "Cancel"
                onClicked: box.form.cancel()
            }
            DialogButtons {
                theme: box.theme
                cancelLabel: ""
                primaryName: "dataTransferStart"
                primaryFocus: !box.importing
                primaryLabel: box.form && box.form.busy && box.form.progressText.length > 0 ? box.form.progressText
                              : box.importing ? "Import" : "Export"
                busy: box.form !== null && box.form.busy && box.form.progressText.length === 0
                enabled: box.form !== null && (box.form.canStart || box.form.busy)
                onPrimary: box.form.start()
            }
        }
    }
}
