pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quellory.Account.Login
import Quellory.Ui.Theme

// The "or" divider with the Apple and Google buttons under a sign-in form, and the sign-up e-mail
// step dialog while a step is pending. Layout and bindings only: the ProviderSectionModel decides.
ColumnLayout {
    id: section

    required property ProviderSectionModel sectionModel
    required property WindowTheme theme
    readonly property var texts: sectionModel.texts

    // Runs before a provider flow starts (the screen drops the keyboard focus).
    signal aboutToStart()

    visible: sectionModel.visible
    spacing: 0

    Connections {
        target: section.sectionModel

        function onAboutToStart() {
            section.aboutToStart()
        }
    }

    RowLayout {
        Layout.topMargin: 16
        Layout.fillWidth: true
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: section.theme.divider
        }
        Text {
            text: section.texts.or
            textFormat: Text.PlainText
            color: section.theme.inkSecondary
            font: section.theme.textFont("caption")
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: section.theme.divider
        }
    }

    ProviderButton {
        objectName: "appleButton"
        Layout.topMargin: 16
        Layout.fillWidth: true
        visible: section.sectionModel.showsApple
        theme: section.theme
        provider: "apple"
        colors: section.sectionModel.buttonColors("apple", section.theme.dark, section.theme.border)
        text: section.texts.continueWithApple
        busy: section.sectionModel.appleBusy
        enabled: section.sectionModel.appleEnabled
        onClicked: section.sectionModel.startApple()
    }

    ProviderNotes {
        Layout.fillWidth: true
        visible: section.sectionModel.showsApple
        theme: section.theme
        prefix: "apple"
        showsBrowserRow: section.sectionModel.appleShowsBrowserRow
        notice: section.sectionModel.appleNotice
        cancelLabel: section.texts.cancel
        error: section.sectionModel.appleError
        onCancel: section.sectionModel.cancelApple()
    }

    ProviderButton {
        objectName: "googleButton"
        Layout.topMargin: section.sectionModel.bothShown ? 12 : 16
        Layout.fillWidth: true
        visible: section.sectionModel.showsGoogle
        theme: section.theme
        provider: "google"
        colors: section.sectionModel.buttonColors("google", section.theme.dark, section.theme.border)
        text: section.texts.continueWithGoogle
        busy: section.sectionModel.googleBusy
        onClicked: section.sectionModel.startGoogle()
    }

    ProviderNotes {
        Layout.fillWidth: true
        visible: section.sectionModel.showsGoogle
        theme: section.theme
        prefix: "google"
        showsBrowserRow: section.sectionModel.googleShowsBrowserRow
        notice: section.sectionModel.googleNotice
        cancelLabel: section.texts.cancel
        error: section.sectionModel.googleError
        onCancel: section.sectionModel.cancelGoogle()
    }

    Popup {
        id: emailStepPopup

        objectName: "emailStepPopup"
        x: 0
        y: 0
        width: section.width
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 0
        visible: section.sectionModel.emailStepDialog !== null
        background: Item {}

        contentItem: Item {
            implicitHeight: childrenRect.height

            Repeater {
                model: section.sectionModel.emailStepDialog !== null ? [section.sectionModel.emailStepDialog] : []

                EmailStepDialog {
                    required property EmailStepDialogModel modelData

                    objectName: "emailStepDialog"
                    x: parent ? (parent.width - width) / 2 : 0
                    dialogModel: modelData
                    theme: section.theme
                    onClosed: section.sectionModel.emailStepDialogClosed()
                }
            }
        }
    }
}
