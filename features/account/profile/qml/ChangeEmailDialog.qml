pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Account.Profile
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// The overlay content "ChangeEmailDialog": "Change email" with the new address and the current
// password, or "Set a password first" for an account without a password. The host gives `content`,
// whose "form" is the ChangeEmailForm; finishing the form closes the overlay from C++.
Rectangle {
    id: box

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property ChangeEmailForm form: box.content && box.content.form ? box.content.form as ChangeEmailForm : null

    objectName: "changeEmailDialog"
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
        spacing: 16

        Text {
            objectName: "changeEmailTitle"
            width: column.width - 2 * column.padding
            text: box.form && box.form.needsPassword ? "Set a password first" : "Change email"
            textFormat: Text.PlainText
            font: box.theme.textFont("dialogTitle")
            color: box.theme.ink
        }
        Text {
            visible: box.form !== null && box.form.needsPassword
            width: column.width - 2 * column.padding
            text: "Changing your email needs your current password to confirm it, and this account signs in with Google or Apple, so it has no password yet.\n\nGo to Settings → Set a password and open the link we email you. Setting a password signs you out everywhere and removes Google and Apple sign-in, so sign back in with your password and then change your email."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme.textFont("bodyMedium")
            color: box.theme.inkSecondary
        }

        Column {
            visible: box.form !== null && !box.form.needsPassword
            width: column.width - 2 * column.padding
            spacing: 16

            Text {
                objectName: "changeEmailPending"
                visible: text.length > 0
                width: parent.width
                text: box.form ? box.form.pendingText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: box.theme.textFont("caption")
                color: box.theme.inkSecondary
            }
            Column {
                width: parent.width
                spacing: 4
                Text {
                    text: "New email"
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
                    border.color: box.form && box.form.emailError.length > 0 ? box.theme.error
                                  : emailInput.activeFocus ? box.theme.accent : box.theme.border
                    SettingsIcon {
                        id: mailIcon
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        theme: box.theme
                        icon: "mail_outline"
                        size: 18
                    }
                    TextInput {
                        id: emailInput
                        objectName: "newEmailInput"
                        anchors.left: mailIcon.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        clip: true
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        color: box.theme.ink
                        font: box.theme.textFont("bodyMedium")
                        Accessible.name: "New email"
                        Component.onCompleted: emailInput.forceActiveFocus()
                        onTextEdited: box.form.newEmail = emailInput.text
                        onAccepted: passwordField.input.forceActiveFocus()
                    }
                }
                Text {
                    objectName: "newEmailError"
                    visible: box.form !== null && box.form.emailError.length > 0
                    text: box.form ? box.form.emailError : ""
                    textFormat: Text.PlainText
                    font: box.theme.textFont("caption")
                    color: box.theme.error
                }
            }
            PasswordField {
                id: passwordField
                objectName: "changeEmailPasswordField"
                width: parent.width
                theme: box.theme
                label: "Current password"
                error: box.form ? box.form.passwordError : ""
                onEdited: text => box.form.password = text
                onAccepted: if (!box.form.submitting) box.form.submit()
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
            busy: box.form !== null && box.form.submitting
            cancelLabel: box.form && box.form.needsPassword ? "" : "Cancel"
            primaryLabel: box.form && box.form.needsPassword ? "Got it" : "Save"
            onCancel: box.form.close()
            onPrimary: box.form.needsPassword ? box.form.close() : box.form.submit()
        }
    }
}
