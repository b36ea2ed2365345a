pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Ui.Theme

// The overlay content "CreateOrganizationDialog": the name and website fields without borders, a
// hairline, then the colour and icon buttons, the "Organization" badge, Cancel and "Add
// organization" (the buttons on a second row on a compact window). The host gives `content`,
// whose "form" is the CreateOrganizationForm; finishing the form closes the overlay from C++.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property CreateOrganizationForm form: dialog.content && dialog.content.form ? dialog.content.form as CreateOrganizationForm : null
    readonly property bool compact: dialog.theme ? dialog.theme.windowWidth < 600 : false
    readonly property color ink: dialog.theme ? dialog.theme.ink : "black"
    readonly property color muted: dialog.theme ? dialog.theme.inkTertiary : "grey"

    component ChipButton: Rectangle {
        id: chip

        property string glyph
        property string text
        property color glyphColor
        property color textColor

        signal activated()

        width: chipRow.implicitWidth + 16
        height: 28
        radius: 8
        Accessible.role: Accessible.Button
        Accessible.name: chip.text

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: chip.activated()
        }
        Row {
            id: chipRow

            anchors.centerIn: parent
            spacing: 6

            Text {
                text: chip.glyph
                textFormat: Text.PlainText
                color: chip.glyphColor
                font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                font.pixelSize: 16
            }
            Text {
                visible: chip.text.length > 0
                text: chip.text
                textFormat: Text.PlainText
                color: chip.textColor
                font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ pixelSize: 12 })
            }
        }
    }

    implicitWidth: 520
    implicitHeight: body.implicitHeight + 32
    width: Math.min(520, dialog.theme ? dialog.theme.windowWidth - 32 : 520)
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

        TextArea {
            id: nameField

            objectName: "createOrganizationName"
            width: body.width
            placeholderText: "Organization name"
            text: dialog.form ? dialog.form.name : ""
            wrapMode: TextEdit.Wrap
            focus: true
            leftPadding: 0
            background: null
            color: dialog.ink
            placeholderTextColor: dialog.muted
            font: dialog.theme ? dialog.theme.textFont("titleMedium") : Qt.font({ pixelSize: 16 })
            Component.onCompleted: nameField.forceActiveFocus()
            onTextChanged: {
                if (nameField.length > 200)
                    nameField.remove(200, nameField.length)
                if (dialog.form && dialog.form.name !== nameField.text)
                    dialog.form.name = nameField.text
            }
            Keys.onReturnPressed: websiteField.forceActiveFocus()
            Keys.onEnterPressed: websiteField.forceActiveFocus()
        }

        TextField {
            id: websiteField

            objectName: "createOrganizationWebsite"
            width: body.width
            placeholderText: "Website (optional)"
            maximumLength: 255
            text: dialog.form ? dialog.form.website : ""
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            leftPadding: 0
            background: null
            color: dialog.ink
            placeholderTextColor: dialog.muted
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ pixelSize: 14 })
            onTextEdited: if (dialog.form) dialog.form.website = websiteField.text
            onAccepted: if (dialog.form) dialog.form.submit()
        }

        Rectangle {
            width: body.width
            height: 1
            color: dialog.theme ? dialog.theme.border : "grey"
        }

        // One row; on a compact window the buttons go to a second row, at the end.
        Item {
            width: body.width
            height: dialog.compact ? 36 + 8 + 36 : 36

            Row {
                id: chips

                height: 36
                spacing: 8

                ChipButton {
                    id: colorButton

                    objectName: "createOrganizationColor"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: dialog.form ? dialog.form.glyph("palette") : ""
                    text: dialog.form && dialog.form.colorChosen ? "" : "Color"
                    glyphColor: dialog.form && dialog.form.colorChosen ? dialog.form.color : dialog.muted
                    textColor: dialog.muted
                    color: dialog.form && dialog.form.colorChosen
                           ? Qt.rgba(dialog.form.color.r, dialog.form.color.g, dialog.form.color.b, 0.15) : "transparent"
                    onActivated: {
                        const at = colorButton.mapToItem(null, 0, 0)
                        dialog.form.chooseColor(at.x, at.y, colorButton.width, colorButton.height)
                    }
                }
                ChipButton {
                    id: iconButton

                    objectName: "createOrganizationIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: dialog.form ? dialog.form.iconGlyph : ""
                    text: "Icon"
                    glyphColor: dialog.form && dialog.form.colorChosen ? dialog.form.color : dialog.muted
                    textColor: dialog.form && dialog.form.colorChosen ? dialog.ink : dialog.muted
                    color: dialog.form && dialog.form.colorChosen
                           ? Qt.rgba(dialog.form.color.r, dialog.form.color.g, dialog.form.color.b, 0.15) : "transparent"
                    onActivated: {
                        const at = iconButton.mapToItem(null, 0, 0)
                        dialog.form.chooseIcon(at.x, at.y, iconButton.width, iconButton.height)
                    }
                }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        text: dialog.form ? dialog.form.glyph("business") : ""
                        textFormat: Text.PlainText
                        color: dialog.muted
                        font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                        font.pixelSize: 14
                    }
                    Text {
                        text: "Organization"
                        textFormat: Text.PlainText
                        color: dialog.muted
                        font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ pixelSize: 12 })
                    }
                }
            }

                Row {
                    id: buttons

                    x: body.width - width
                    y: dialog.compact ? 36 + 8 : 0
                    height: 36
                    spacing: 8

                    Button {
                        objectName: "createOrganizationCancel"
                        flat: true
                        onClicked: if (dialog.form) dialog.form.cancel()
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: "Cancel"
                            textFormat: Text.PlainText
                            color: dialog.ink
                            font: dialog.theme ? dialog.theme.textFont("labelLarge") : Qt.font({ pixelSize: 14 })
                        }
                    }
                    Button {
                        id: confirm

                        objectName: "createOrganizationConfirm"
                        enabled: dialog.form !== null && dialog.form.canSubmit
                        onClicked: if (dialog.form) dialog.form.submit()
                        contentItem: Text {
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: "Add organization"
                            textFormat: Text.PlainText
                            color: dialog.form && dialog.form.busy ? "transparent"
                                   : confirm.enabled ? "white" : dialog.muted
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
                                                   : Qt.rgba(dialog.ink.r, dialog.ink.g, dialog.ink.b, 0.05)
                        }
                    }
                }
            }
        }
    }
