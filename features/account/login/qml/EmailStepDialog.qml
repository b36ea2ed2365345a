import QtQuick
import QtQuick.Layouts
import Quellory.Account.Login
import Quellory.Ui.Theme

// The sign-up e-mail step dialog's body, shown in the overlay stack (a tap outside does not close it).
// Layout and bindings only: the EmailStepDialogModel decides the title, fields and actions.
Rectangle {
    id: dialog

    required property EmailStepDialogModel dialogModel
    required property WindowTheme theme
    readonly property var texts: dialogModel.texts

    signal closed()

    implicitWidth: 360 + 48
    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: theme.surfaceRaised
    focus: true
    Keys.onEscapePressed: dialogModel.escape()

    Connections {
        target: dialog.dialogModel

        function onCloseRequested() {
            dialog.closed()
        }
    }

    ColumnLayout {
        id: column

        x: 24
        y: 24
        width: 360
        spacing: 0

        Text {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            text: dialog.dialogModel.title
            textFormat: Text.PlainText
            color: dialog.theme.ink
            font: dialog.theme.textFont("titleLarge")
        }

        Text {
            objectName: "dialogMessage"
            visible: text.length > 0
            Layout.topMargin: 8
            Layout.fillWidth: true
            text: dialog.dialogModel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: dialog.theme.inkSecondary
            font: dialog.theme.textFont("caption")
        }

        SignInField {
            objectName: "email-step-email"
            visible: dialog.dialogModel.showsEmailField
            enabled: !dialog.dialogModel.busy
            Layout.topMargin: 12
            Layout.fillWidth: true
            theme: dialog.theme
            label: dialog.texts.emailLabel
            icon: SignInField.At
            text: dialog.dialogModel.email
            input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText
            onEdited: text => dialog.dialogModel.email = text
            onAccepted: dialog.dialogModel.primary()
        }

        SignInField {
            objectName: "email-step-code"
            visible: dialog.dialogModel.showsCodeField
            enabled: !dialog.dialogModel.busy
            Layout.topMargin: 12
            Layout.fillWidth: true
            theme: dialog.theme
            label: dialog.texts.codeLabel
            icon: SignInField.Pin
            text: dialog.dialogModel.code
            input.inputMethodHints: Qt.ImhDigitsOnly
            input.maximumLength: 6
            onEdited: text => dialog.dialogModel.code = text
            onAccepted: dialog.dialogModel.primary()
        }

        TextLinkButton {
            objectName: "sendNewCodeButton"
            theme: dialog.theme
            visible: dialog.dialogModel.showsCodeField
            enabled: !dialog.dialogModel.busy
            Layout.alignment: Qt.AlignRight
            text: dialog.texts.sendNewCode
            onClicked: dialog.dialogModel.sendNewCode()
        }

        ErrorBanner {
            Layout.topMargin: 8
            Layout.fillWidth: true
            theme: dialog.theme
            message: dialog.dialogModel.errorText
        }

        RowLayout {
            Layout.topMargin: 16
            Layout.fillWidth: true
            spacing: 8

            TextLinkButton {
                objectName: "cancelButton"
                theme: dialog.theme
                enabled: !dialog.dialogModel.busy
                text: dialog.texts.cancel
                onClicked: dialog.dialogModel.cancel()
            }

            TextLinkButton {
                objectName: "changeEmailButton"
                theme: dialog.theme
                visible: dialog.dialogModel.showsChangeEmail
                enabled: !dialog.dialogModel.busy
                text: dialog.texts.changeEmail
                onClicked: dialog.dialogModel.changeEmail()
            }

            Item {
                Layout.fillWidth: true
            }

            PrimaryButton {
                objectName: "primaryButton"
                theme: dialog.theme
                ringSize: 16
                text: dialog.dialogModel.primaryLabel
                busy: dialog.dialogModel.busy
                onClicked: dialog.dialogModel.primary()
            }
        }
    }
}
