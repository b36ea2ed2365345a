import QtQuick
import QtQuick.Layouts
import Quellory.Account.Login
import Quellory.Ui.Theme

// "Verify your email": asks for a verified address before an action and can resend the e-mail.
// Layout and bindings only: the VerifyEmailSheetModel runs the resend and asks to be closed.
Rectangle {
    id: sheet

    required property VerifyEmailSheetModel sheetModel
    required property WindowTheme theme
    readonly property var texts: sheetModel.texts

    signal closed()

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 36
    color: theme.surfaceRaised
    radius: 16

    Connections {
        target: sheet.sheetModel

        function onCloseRequested() {
            sheet.closed()
        }
    }

    ColumnLayout {
        id: column

        x: 20
        y: 16
        width: sheet.width - 40
        spacing: 0

        RowLayout {
            spacing: 8

            Text {
                text: "\u2709"
                textFormat: Text.PlainText
                color: sheet.theme.accent
                font.pixelSize: 24
            }
            Text {
                text: sheet.texts.title
                textFormat: Text.PlainText
                color: sheet.theme.ink
                font: sheet.theme.textFont("headlineSmall")
            }
        }

        Text {
            objectName: "verifyBody"
            Layout.topMargin: 8
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: sheet.sheetModel.body
            textFormat: Text.PlainText
            color: sheet.theme.ink
            font: sheet.theme.textFont("bodyMedium")
        }

        PrimaryButton {
            objectName: "resendButton"
            Layout.topMargin: 20
            Layout.fillWidth: true
            theme: sheet.theme
            text: sheet.texts.resend
            busy: sheet.sheetModel.sending
            ringSize: 18
            onClicked: sheet.sheetModel.resend()
        }

        TextLinkButton {
            objectName: "closeButton"
            Layout.topMargin: 4
            Layout.alignment: Qt.AlignHCenter
            theme: sheet.theme
            text: sheet.texts.close
            enabled: !sheet.sheetModel.sending
            onClicked: sheet.sheetModel.close()
        }
    }
}
