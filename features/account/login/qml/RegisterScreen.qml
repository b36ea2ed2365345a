pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellory.Account.Login
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The page at "/register". Layout and bindings only: every rule is the RegisterScreenModel's.
Rectangle {
    id: screen

    required property RegisterScreenModel screenModel
    required property WindowTheme theme
    // The custom-server chip's and the legal line's models; none: no chip, the plain legal line.
    property CustomServerNoticeModel serverNotice: null
    property LegalLinksModel legalLinks: null
    readonly property var texts: screenModel.texts
    readonly property bool compact: screenModel.compact

    color: theme.background
    onHeightChanged: screenModel.availableHeight = height
    Component.onCompleted: screenModel.availableHeight = height

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + (screen.compact ? 32 : 48)
        clip: true

        ColumnLayout {
            id: column

            x: (parent.width - width) / 2
            y: screen.compact ? 16 : 24
            width: Math.min(400, screen.width - 48)
            spacing: 0

            LogoPicture {
                objectName: "logo"
                visible: !screen.compact
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                Layout.bottomMargin: 16
            }

            SpokenText {
                heading: true
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.texts.title
                textFormat: Text.PlainText
                color: screen.theme.ink
                font: screen.theme.textFont("displaySmall", { weight: Font.Bold })
            }

            Flow {
                Layout.topMargin: 12
                Layout.alignment: Qt.AlignHCenter
                spacing: 4

                SpokenText {
                    height: signInLink.height
                    verticalAlignment: Text.AlignVCenter
                    text: screen.texts.haveAccount
                    textFormat: Text.PlainText
                    color: screen.theme.inkSecondary
                    font: screen.theme.textFont("bodyMedium")
                }

                TextLinkButton {
                    id: signInLink

                    objectName: "signInLink"
                    theme: screen.theme
                    text: screen.texts.signIn
                    onClicked: screen.screenModel.openLogin()
                }
            }

            SignInField {
                objectName: "nameField"
                Layout.topMargin: screen.compact ? 16 : 32
                Layout.fillWidth: true
                theme: screen.theme
                label: screen.texts.nameLabel
                icon: SignInField.Person
                text: screen.screenModel.name
                message: screen.screenModel.nameError
                input.focus: true
                onEdited: text => screen.screenModel.name = text
            }

            SignInField {
                objectName: "emailField"
                Layout.topMargin: 16
                Layout.fillWidth: true
                theme: screen.theme
                label: screen.texts.emailLabel
                icon: SignInField.Mail
                text: screen.screenModel.email
                message: screen.screenModel.emailError
                input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText
                onEdited: text => screen.screenModel.email = text
            }

            SignInField {
                objectName: "passwordField"
                Layout.topMargin: 16
                Layout.fillWidth: true
                theme: screen.theme
                label: screen.texts.passwordLabel
                icon: SignInField.Lock
                hint: screen.texts.passwordHint
                text: screen.screenModel.password
                message: screen.screenModel.passwordError
                secret: true
                hidden: screen.screenModel.passwordHidden
                toggleTooltip: screen.texts.showHidePassword
                onEdited: text => screen.screenModel.password = text
                onToggleHidden: screen.screenModel.togglePasswordHidden()
            }

            SignInField {
                objectName: "confirmationField"
                Layout.topMargin: 16
                Layout.fillWidth: true
                theme: screen.theme
                label: screen.texts.confirmationLabel
                icon: SignInField.Lock
                text: screen.screenModel.confirmation
                message: screen.screenModel.confirmationError
                secret: true
                hidden: screen.screenModel.confirmationHidden
                toggleTooltip: screen.texts.showHidePassword
                onEdited: text => screen.screenModel.confirmation = text
                onAccepted: screen.screenModel.submit()
                onToggleHidden: screen.screenModel.toggleConfirmationHidden()
            }

            CustomServerNotice {
                objectName: "customServerNotice"
                Layout.topMargin: visible ? 8 : 0
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: column.width
                noticeModel: screen.serverNotice
                theme: screen.theme
            }

            ErrorBanner {
                objectName: "errorBanner"
                Layout.topMargin: screen.compact ? 16 : 24
                Layout.fillWidth: true
                theme: screen.theme
                message: screen.screenModel.bannerText
            }

            LegalLinks {
                objectName: "legalLinks"
                Layout.topMargin: screen.screenModel.bannerText.length > 0 ? 16 : (screen.compact ? 16 : 24)
                Layout.bottomMargin: 12
                Layout.fillWidth: true
                visible: screen.legalLinks !== null
                linksModel: screen.legalLinks
                theme: screen.theme
            }

            SpokenText {
                visible: screen.legalLinks === null
                Layout.topMargin: screen.screenModel.bannerText.length > 0 ? 16 : (screen.compact ? 16 : 24)
                Layout.bottomMargin: 12
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.texts.legalLine
                textFormat: Text.PlainText
                color: screen.theme.inkSecondary
                font: screen.theme.textFont("caption")
            }

            PrimaryButton {
                objectName: "createAccountButton"
                Layout.fillWidth: true
                theme: screen.theme
                text: screen.texts.createAccount
                busy: screen.screenModel.loading
                onClicked: screen.screenModel.submit()
            }

            // One section while the screen model has one (a Repeater: its delegate is bound here).
            Repeater {
                model: screen.screenModel.providerSection !== null ? [screen.screenModel.providerSection] : []

                ProviderSignInSection {
                    required property ProviderSectionModel modelData

                    Layout.fillWidth: true
                    sectionModel: modelData
                    theme: screen.theme
                    onAboutToStart: screen.forceActiveFocus()
                }
            }
        }
    }
}
