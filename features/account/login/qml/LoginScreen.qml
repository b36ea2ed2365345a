pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quellory.Account.Login
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The page at "/login". Layout and bindings only: every rule is the LoginScreenModel's.
Rectangle {
    id: screen

    required property LoginScreenModel screenModel
    required property WindowTheme theme
    // The custom-server chip's model; none: no chip.
    property CustomServerNoticeModel serverNotice: null
    readonly property var texts: screenModel.texts

    color: theme.background

    // The pointer anywhere over the page, for the logo's eyes.
    HoverHandler {
        onPointChanged: logo.follow(screen, hovered ? point.position : null)
        onHoveredChanged: if (!hovered) logo.follow(screen, null)
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: column

            x: (parent.width - width) / 2
            y: 24
            width: Math.min(400, screen.width - 48)
            spacing: 0

            AnimatedLogo {
                id: logo

                objectName: "logo"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 120
                Layout.preferredHeight: 120
                logoModel: screen.screenModel.logo
            }

            SpokenText {
                heading: true
                Layout.topMargin: 16
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.texts.title
                textFormat: Text.PlainText
                color: screen.theme.ink
                font: screen.theme.textFont("displaySmall", { weight: Font.Bold })
            }

            SpokenText {
                Layout.topMargin: 8
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.texts.subtitle
                textFormat: Text.PlainText
                color: screen.theme.inkSecondary
                font: screen.theme.textFont("bodyLarge")
            }

            SignInField {
                id: emailField

                objectName: "emailField"
                Layout.topMargin: 48
                Layout.fillWidth: true
                theme: screen.theme
                label: screen.texts.emailLabel
                icon: SignInField.Mail
                text: screen.screenModel.email
                message: screen.screenModel.emailError
                input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText
                input.focus: true
                onEdited: text => screen.screenModel.email = text
                onAccepted: passwordField.input.forceActiveFocus()
            }

            SignInField {
                id: passwordField

                objectName: "passwordField"
                Layout.topMargin: 16
                Layout.fillWidth: true
                theme: screen.theme
                label: screen.texts.passwordLabel
                icon: SignInField.Lock
                text: screen.screenModel.password
                message: screen.screenModel.passwordError
                secret: true
                hidden: screen.screenModel.passwordHidden
                toggleTooltip: screen.texts.showHidePassword
                onEdited: text => screen.screenModel.password = text
                onAccepted: screen.screenModel.submit()
                onToggleHidden: screen.screenModel.togglePasswordHidden()
            }

            TextLinkButton {
                objectName: "forgotPasswordButton"
                theme: screen.theme
                Layout.alignment: Qt.AlignRight
                text: screen.texts.forgotPassword
                textRole: "labelMedium"
                onClicked: screen.screenModel.forgotPassword()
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
                Layout.topMargin: 24
                Layout.fillWidth: true
                theme: screen.theme
                message: screen.screenModel.bannerText
            }

            PrimaryButton {
                objectName: "signInButton"
                Layout.topMargin: screen.screenModel.bannerText.length > 0 ? 16 : 24
                Layout.fillWidth: true
                theme: screen.theme
                text: screen.texts.signIn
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

            Flow {
                Layout.topMargin: 16
                Layout.alignment: Qt.AlignHCenter
                spacing: 4

                SpokenText {
                    height: createLink.height
                    verticalAlignment: Text.AlignVCenter
                    text: screen.texts.noAccount
                    textFormat: Text.PlainText
                    color: screen.theme.inkSecondary
                    font: screen.theme.textFont("bodyMedium")
                }

                TextLinkButton {
                    id: createLink

                    objectName: "createAccountLink"
                    theme: screen.theme
                    text: screen.texts.createAccount
                    onClicked: screen.screenModel.openRegister()
                }
            }
        }
    }
}
