pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Account.Profile
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The overlay content "PasswordDialog": the change form, or the set-a-password flow for an account
// without a password. The host gives `content`, whose "form" is the PasswordDialogForm; finishing
// the form closes the overlay from C++.
Rectangle {
    id: box

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property PasswordDialogForm form: box.content && box.content.form ? box.content.form as PasswordDialogForm : null

    objectName: "passwordDialog"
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
            objectName: "passwordDialogTitle"
            width: column.width - 2 * column.padding
            text: box.form ? box.form.title : ""
            textFormat: Text.PlainText
            font: box.theme ? box.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
            color: box.theme ? box.theme.ink : "black"
        }

        Text {
            objectName: "setPasswordText"
            visible: box.form !== null && box.form.setPasswordFlow
            width: column.width - 2 * column.padding
            text: box.form ? box.form.setPasswordText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme ? box.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
            color: box.theme ? box.theme.inkSecondary : "grey"
        }

        Column {
            visible: box.form !== null && !box.form.setPasswordFlow && box.theme !== null
            width: column.width - 2 * column.padding
            spacing: 16

            PasswordField {
                id: current
                objectName: "currentPasswordField"
                width: parent.width
                theme: box.theme
                label: "Current Password"
                error: box.form ? box.form.currentError : ""
                onEdited: text => box.form.currentPassword = text
                onAccepted: fresh.input.forceActiveFocus()
                Component.onCompleted: current.input.forceActiveFocus()
            }
            PasswordField {
                id: fresh
                objectName: "newPasswordField"
                width: parent.width
                theme: box.theme
                label: "New Password"
                helper: "At least 8 characters. Avoid common passwords."
                error: box.form ? box.form.newError : ""
                onEdited: text => box.form.newPassword = text
                onAccepted: confirmation.input.forceActiveFocus()
            }
            PasswordField {
                id: confirmation
                objectName: "confirmPasswordField"
                width: parent.width
                theme: box.theme
                label: "Confirm New Password"
                error: box.form ? box.form.confirmationError : ""
                onEdited: text => box.form.confirmation = text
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
            cancelLabel: box.form && box.form.setPasswordFlow && box.form.linkSent ? "" : "Cancel"
            primaryLabel: !box.form ? "" : !box.form.setPasswordFlow ? "Change Password"
                          : box.form.linkSent ? "Got it" : "Email me a link"
            onCancel: box.form.close()
            onPrimary: {
                if (!box.form.setPasswordFlow)
                    box.form.submit()
                else if (box.form.linkSent)
                    box.form.close()
                else
                    box.form.sendLink()
            }
        }
    }
}
