pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Account.Profile
import Quellory.Settings.Kit
import Quellory.Statistics.Screen
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "Profile": the picture (or initials), the display name with its in-place editor, the e-mail row,
// "Member since", the e-mail banner, "Your activity", the way to the active sessions and the sign-out.
PageScaffold {
    id: root

    scrollView: list

    required property ProfileScreenModel model
    // The "Your activity" card's model, made by the window for this page.
    required property ActivityCardModel activity

    color: root.theme.background

    Item {
        id: header
        width: root.width
        height: 64

        CompactButton {
            objectName: "profileBack"
            theme: root.theme
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            padding: 9
            accessibilityLabel: "Back"
            onClicked: root.model.back()

            SettingsIcon { theme: root.theme; icon: "arrow_back"; size: 18 }
        }
        Text {
            x: 56
            anchors.verticalCenter: parent.verticalCenter
            text: "Profile"
            textFormat: Text.PlainText
            font: root.theme.textFont("titleLarge")
            color: root.theme.ink
        }
    }

    Flickable {
        id: list

        objectName: "profileList"
        anchors.top: header.bottom
        x: Math.max(0, (root.width - width) / 2)
        width: Math.min(root.width, 720)
        height: root.height - header.height
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: page

            x: 20
            width: list.width - 40
            spacing: 12
            topPadding: 16
            bottomPadding: 80

            // The picture, loaded only from an https address; the initials otherwise, and while it loads.
            Item {
                id: avatar
                objectName: "profileAvatar"
                width: 80
                height: 80
                anchors.horizontalCenter: parent.horizontalCenter

                Rectangle {
                    anchors.fill: parent
                    radius: 40
                    gradient: Gradient {
                        GradientStop { position: 0; color: root.theme.accent }
                        GradientStop { position: 1; color: root.theme.tertiary }
                    }
                    Text {
                        objectName: "profileInitials"
                        anchors.centerIn: parent
                        visible: picture.status !== Image.Ready
                        text: root.model.initials
                        textFormat: Text.PlainText
                        font: root.theme.textFont("headlineMedium", { weight: Font.Bold })
                        color: "white"
                    }
                }
                Image {
                    id: picture
                    objectName: "profilePicture"
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: root.model.avatarSource
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    layer.enabled: status === Image.Ready
                }
                CompactButton {
                    objectName: "profileAvatarButton"
                    anchors.fill: parent
                    theme: root.theme
                    tooltip: "Change profile picture"
                    accessibilityLabel: "Change profile picture"
                    onClicked: root.model.editAvatar()
                }
            }

            // The display name, or its editor.
            Item {
                width: page.width
                height: root.model.editing ? editorRow.height + (nameError.visible ? nameError.height + 4 : 0) : nameButton.height

                CompactButton {
                    id: nameButton
                    objectName: "profileNameButton"
                    visible: !root.model.editing
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: root.theme
                    padding: 6
                    tooltip: "Edit display name"
                    accessibilityLabel: "Edit display name"
                    onClicked: root.model.startEditing()

                    Row {
                        spacing: 6
                        Text {
                            objectName: "profileName"
                            width: Math.min(implicitWidth, page.width - 60)
                            elide: Text.ElideRight
                            text: root.model.displayName
                            textFormat: Text.PlainText
                            font: root.theme.textFont("headlineSmall")
                            color: root.theme.ink
                        }
                        SettingsIcon { theme: root.theme; icon: "edit"; size: 16; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                Row {
                    id: editorRow
                    visible: root.model.editing
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 6

                    Rectangle {
                        width: 200
                        height: 36
                        radius: 8
                        color: root.theme.surfaceSunken
                        border.width: 1
                        border.color: root.model.nameError.length > 0 ? root.theme.error : root.theme.border

                        // Enter saves and Escape cancels; losing the focus does nothing.
                        TextInput {
                            id: nameField
                            objectName: "profileNameField"
                            anchors.fill: parent
                            anchors.margins: 8
                            clip: true
                            selectByMouse: true
                            horizontalAlignment: TextInput.AlignHCenter
                            color: root.theme.ink
                            font: root.theme.textFont("bodyMedium")
                            Accessible.role: Accessible.EditableText
                            Accessible.name: "Display name"
                            onTextEdited: root.model.nameText = nameField.text
                            onAccepted: root.model.saveName()
                            Keys.onEscapePressed: root.model.escapeEditing()
                        }
                    }
                    CompactButton {
                        objectName: "profileNameSave"
                        visible: !root.model.saving
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        padding: 6
                        accessibilityLabel: "Save"
                        onClicked: root.model.saveName()
                        SettingsIcon { theme: root.theme; icon: "check"; size: 20 }
                    }
                    CompactButton {
                        objectName: "profileNameCancel"
                        visible: !root.model.saving
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        padding: 6
                        accessibilityLabel: "Cancel"
                        onClicked: root.model.cancelEditing()
                        SettingsIcon { theme: root.theme; icon: "close"; size: 20 }
                    }
                    AppSpinner {
                        visible: root.model.saving
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        size: 20
                    }
                }
                Text {
                    id: nameError
                    objectName: "profileNameError"
                    visible: root.model.editing && root.model.nameError.length > 0
                    anchors.top: editorRow.bottom
                    anchors.topMargin: 4
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.nameError
                    textFormat: Text.PlainText
                    font: root.theme.textFont("caption")
                    color: root.theme.error
                }
                Connections {
                    target: root.model
                    function onEditorChanged() {
                        if (root.model.editing && !nameField.activeFocus) {
                            nameField.text = root.model.nameText
                            nameField.forceActiveFocus()
                            nameField.selectAll()
                        }
                    }
                }
            }

            CompactButton {
                objectName: "profileEmailRow"
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: root.model.canChangeEmail
                theme: root.theme
                padding: 6
                accessibilityLabel: "Change email"
                onClicked: root.model.changeEmail()

                Row {
                    spacing: 6
                    Text {
                        objectName: "profileEmail"
                        width: Math.min(implicitWidth, page.width - 60)
                        elide: Text.ElideRight
                        text: root.model.email
                        textFormat: Text.PlainText
                        font: root.theme.textFont("bodyMedium")
                        color: root.theme.inkSecondary
                    }
                    SettingsIcon {
                        visible: root.model.canChangeEmail
                        theme: root.theme
                        icon: "edit"
                        size: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Text {
                objectName: "profileMemberSince"
                visible: text.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.model.memberSince
                textFormat: Text.PlainText
                font: root.theme.textFont("caption")
                color: root.theme.inkTertiary
            }

            VerifyEmailCard {
                objectName: "verifyEmailBanner"
                visible: root.model.banner === "verify"
                theme: root.theme
                resender: root.model.verification
            }
            AccountBanner {
                objectName: "pendingEmailBanner"
                visible: root.model.banner === "pending"
                enabled: root.model.canChangeEmail
                theme: root.theme
                title: "Confirm your new email"
                message: root.model.pendingBannerText
                actionLabel: "Change"
                onAction: root.model.changeEmail()
            }

            ActivityCard {
                width: page.width
                height: implicitHeight
                card: root.activity
                theme: root.theme
                color: root.theme.surface
                titleColor: root.theme.ink
                labelColor: root.theme.inkSecondary
            }

            Rectangle {
                width: page.width
                height: sessionsRow.height + 8
                radius: 12
                color: root.theme.surface
                border.width: 1
                border.color: root.theme.border

                SettingsLinkRow {
                    id: sessionsRow
                    objectName: "activeSessionsRow"
                    x: 12
                    y: 4
                    width: parent.width - 24
                    theme: root.theme
                    icon: "desktop_windows"
                    label: "Active sessions"
                    subtitle: "Review devices signed in to your account"
                    onTapped: root.model.openSessions()
                }
            }

            Rectangle {
                objectName: "profileSignOut"
                width: page.width
                height: 44
                radius: 10
                color: signOutMouse.containsMouse ? Qt.alpha(root.theme.error, 0.08) : "transparent"
                border.width: 1
                border.color: root.theme.error
                Accessible.role: Accessible.Button
                Accessible.name: "Sign out"

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    SettingsIcon { theme: root.theme; icon: "logout"; size: 18; color: root.theme.error }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Sign out"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
                        color: root.theme.error
                    }
                }
                MouseArea {
                    id: signOutMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.signOut()
                }
            }
        }
    }
}
