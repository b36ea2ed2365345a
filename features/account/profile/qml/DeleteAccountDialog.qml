pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Account.Profile
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The overlay content "DeleteAccountDialog": what is lost, the identity check, the word DELETE and
// the actions. The host gives `content`, whose "form" is the DeleteAccountForm; finishing the form
// closes the overlay from C++.
Rectangle {
    id: box

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property DeleteAccountForm form: box.content && box.content.form ? box.content.form as DeleteAccountForm : null
    readonly property bool idle: box.form !== null && !box.form.deleting && !box.form.sendingCode

    objectName: "deleteAccountDialog"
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
                icon: "warning_amber"
                size: 22
                color: box.theme.error
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: "Delete Account?"
                textFormat: Text.PlainText
                font: box.theme.textFont("dialogTitle")
                color: box.theme.ink
            }
        }
        Text {
            width: column.width - 2 * column.padding
            text: "This permanently deletes your account, tasks, notes, and all connected data. It cannot be undone."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme.textFont("bodyMedium")
            color: box.theme.ink
        }
        Text {
            width: column.width - 2 * column.padding
            text: "Encrypted backups keep a copy for up to about 6 months, then it is gone. Export your data now if you want to keep it."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme.textFont("caption")
            color: box.theme.inkSecondary
        }
        DialogTextButton {
            objectName: "deleteExportFirst"
            theme: box.theme
            tint: box.theme.accent
            enabled: box.idle
            text: "Export your data first"
            onClicked: box.form.openExport()
        }

        // The identity check: the password, or a code by e-mail.
        PasswordField {
            id: passwordField
            objectName: "deletePasswordField"
            visible: box.form !== null && box.form.usesPassword
            width: column.width - 2 * column.padding
            theme: box.theme
            label: "Current password"
            enabled: box.idle
            onEdited: text => box.form.password = text
            onAccepted: word.forceActiveFocus()
        }
        Text {
            visible: box.form !== null && !box.form.usesPassword
            width: column.width - 2 * column.padding
            text: box.form ? box.form.codeText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme.textFont("bodyMedium")
            color: box.theme.inkSecondary
        }
        Row {
            visible: box.form !== null && !box.form.usesPassword
            spacing: 4
            DialogTextButton {
                objectName: "deleteRequestCode"
                theme: box.theme
                tint: box.theme.error
                enabled: box.idle
                text: box.form && box.form.codeSent ? "Send a new code" : "Email me a code"
                onClicked: box.form.requestCode()
            }
            AppSpinner {
                anchors.verticalCenter: parent.verticalCenter
                visible: box.form !== null && box.form.sendingCode
                theme: box.theme
                size: 20
                color: box.theme.error
            }
        }
        Rectangle {
            visible: box.form !== null && !box.form.usesPassword && box.form.codeSent
            width: column.width - 2 * column.padding
            height: 40
            radius: 8
            color: box.theme.surfaceSunken
            border.width: 1
            border.color: box.theme.border
            TextInput {
                id: codeInput
                objectName: "deleteCodeField"
                anchors.fill: parent
                anchors.margins: 10
                enabled: box.idle
                maximumLength: 6
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                inputMethodHints: Qt.ImhDigitsOnly
                color: box.theme.ink
                font: box.theme.textFont("bodyMedium")
                Accessible.name: "Confirmation code"
                onTextEdited: box.form.code = codeInput.text
                onAccepted: word.forceActiveFocus()
            }
        }

        Column {
            visible: box.form !== null && box.form.showsGoogleNote
            width: column.width - 2 * column.padding
            spacing: 4
            Text {
                width: parent.width
                text: "Deleting your account here can't remove Quellory's permission from your Google account."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: box.theme.textFont("caption")
                color: box.theme.inkSecondary
            }
            DialogTextButton {
                theme: box.theme
                tint: box.theme.accent
                enabled: box.form !== null && !box.form.deleting
                text: "Open Google permissions"
                onClicked: box.form.openGooglePermissions()
            }
        }

        Column {
            width: column.width - 2 * column.padding
            spacing: 4
            Text {
                text: "Type DELETE to confirm"
                textFormat: Text.PlainText
                font: box.theme.textFont("caption")
                color: box.theme.inkSecondary
            }
            Rectangle {
                width: parent.width
                height: 40
                radius: 8
                color: box.theme.surfaceSunken
                border.width: 1
                border.color: word.activeFocus ? box.theme.accent : box.theme.border
                TextInput {
                    id: word
                    objectName: "deleteWordField"
                    anchors.fill: parent
                    anchors.margins: 10
                    enabled: box.idle
                    color: box.theme.ink
                    font: box.theme.textFont("bodyMedium")
                    Accessible.name: "Type DELETE to confirm"
                    onTextEdited: box.form.confirmationWord = word.text
                    onAccepted: if (box.idle) box.form.submit()
                }
            }
        }

        ErrorBannerBox {
            visible: box.form !== null && box.form.error.length > 0
            width: column.width - 2 * column.padding
            theme: box.theme
            text: box.form ? box.form.error : ""
        }

        DialogButtons {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            theme: box.theme
            busy: box.form !== null && box.form.deleting
            primaryName: "deleteAccountConfirm"
            primaryLabel: "Delete Account"
            onCancel: box.form.close()
            onPrimary: if (box.idle) box.form.submit()
        }
    }
}
