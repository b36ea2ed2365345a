pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Theme

// The overlay content "CreatePersonDialog": the name and e-mail fields without borders, a hairline,
// then the organisation chip, the "Person" badge, Cancel and "Add person". The host gives `content`,
// whose "form" is the CreatePersonForm; finishing the form closes the overlay from C++.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property CreatePersonForm form: dialog.content && dialog.content.form ? dialog.content.form as CreatePersonForm : null

    implicitWidth: 480
    implicitHeight: body.implicitHeight + 32
    width: Math.min(480, dialog.theme ? dialog.theme.windowWidth - 32 : 480)
    height: implicitHeight
    radius: 14
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.border : "grey"

    Column {
        id: body

        visible: dialog.form !== null && dialog.theme !== null
        x: 16
        y: 16
        width: dialog.width - 32
        spacing: 8

        TextField {
            id: nameField

            objectName: "createPersonName"
            width: body.width
            placeholderText: dialog.form ? dialog.form.label("namePlaceholder") : ""
            maximumLength: dialog.form ? dialog.form.limitOf("name") : 200
            text: dialog.form ? dialog.form.name : ""
            focus: true
            background: null
            color: dialog.theme ? dialog.theme.ink : "black"
            placeholderTextColor: dialog.theme ? dialog.theme.inkTertiary : "grey"
            font: dialog.theme ? dialog.theme.textFont("titleMedium") : Qt.font({ pixelSize: 16 })
            Component.onCompleted: nameField.forceActiveFocus()
            onTextEdited: if (dialog.form) dialog.form.name = nameField.text
            onAccepted: emailField.forceActiveFocus()
        }

        TextField {
            id: emailField

            objectName: "createPersonEmail"
            width: body.width
            placeholderText: dialog.form ? dialog.form.label("emailPlaceholder") : ""
            maximumLength: dialog.form ? dialog.form.limitOf("email") : 255
            text: dialog.form ? dialog.form.email : ""
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            background: null
            color: dialog.theme ? dialog.theme.ink : "black"
            placeholderTextColor: dialog.theme ? dialog.theme.inkTertiary : "grey"
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ pixelSize: 14 })
            onTextEdited: if (dialog.form) dialog.form.email = emailField.text
            onAccepted: if (dialog.form) dialog.form.submit()
        }

        Rectangle {
            width: body.width
            height: 1
            color: dialog.theme ? dialog.theme.border : "grey"
        }

        Item {
            width: body.width
            height: 36

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                // The chosen organisation; a click opens the organisation picker.
                Rectangle {
                    objectName: "createPersonOrganization"
                    Accessible.role: Accessible.Button
                    Accessible.name: dialog.form ? dialog.form.organizationText : ""

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        onTapped: if (dialog.form) dialog.form.chooseOrganization()
                    }

                    width: chipRow.implicitWidth + 16
                    height: 28
                    radius: 8
                    color: dialog.form && dialog.form.organizationShown
                           ? Qt.rgba(dialog.form.organizationColor.r, dialog.form.organizationColor.g,
                                     dialog.form.organizationColor.b, 0.15)
                           : "transparent"

                    Row {
                        id: chipRow

                        anchors.centerIn: parent
                        spacing: 6

                        Text {
                            text: dialog.form ? dialog.form.glyph("business") : ""
                            textFormat: Text.PlainText
                            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
                            font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                            font.pixelSize: 16
                        }
                        Text {
                            width: Math.min(implicitWidth, 160)
                            elide: Text.ElideRight
                            text: dialog.form ? dialog.form.organizationText : ""
                            textFormat: Text.PlainText
                            color: dialog.form && dialog.form.organizationShown && dialog.theme ? dialog.theme.ink
                                   : (dialog.theme ? dialog.theme.inkSecondary : "grey")
                            font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ pixelSize: 12 })
                        }
                    }
                }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        text: dialog.form ? dialog.form.glyph("person") : ""
                        textFormat: Text.PlainText
                        color: dialog.theme ? dialog.theme.inkTertiary : "grey"
                        font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                        font.pixelSize: 14
                    }
                    Text {
                        text: dialog.form ? dialog.form.label("kind") : ""
                        textFormat: Text.PlainText
                        color: dialog.theme ? dialog.theme.inkTertiary : "grey"
                        font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ pixelSize: 12 })
                    }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Button {
                    objectName: "createPersonCancel"
                    flat: true
                    onClicked: if (dialog.form) dialog.form.cancel()
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: dialog.form ? dialog.form.label("cancel") : ""
                        textFormat: Text.PlainText
                        color: dialog.theme ? dialog.theme.ink : "black"
                        font: dialog.theme ? dialog.theme.textFont("labelLarge") : Qt.font({ pixelSize: 14 })
                    }
                }
                Button {
                    id: confirm

                    objectName: "createPersonConfirm"
                    enabled: dialog.form !== null && dialog.form.canSubmit
                    onClicked: if (dialog.form) dialog.form.submit()
                    // The label keeps the button's width while the spinner stands in its place.
                    contentItem: Text {
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: dialog.form ? dialog.form.label("confirm") : ""
                        textFormat: Text.PlainText
                        color: dialog.form && dialog.form.busy ? "transparent"
                               : confirm.enabled ? (dialog.theme ? dialog.theme.onFill : "white")
                               : (dialog.theme ? dialog.theme.inkTertiary : "grey")
                        font: dialog.theme ? dialog.theme.textFont("labelLarge") : Qt.font({ pixelSize: 14 })

                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 16
                            height: 16
                            visible: dialog.form !== null && dialog.form.busy
                            running: visible
                        }
                    }
                    background: Rectangle {
                        radius: 8
                        color: confirm.enabled && dialog.form ? dialog.form.confirmColor
                                               : (dialog.theme ? Qt.rgba(dialog.theme.ink.r, dialog.theme.ink.g, dialog.theme.ink.b, 0.05) : "lightgrey")
                    }
                }
            }
        }
    }
}
