pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.Tags
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "TagEditor": the title, the name field, the colour swatches, the error line,
// Cancel and Create or Save. The host gives `content`, whose "form" is the TagEditorForm; finishing
// the form closes the overlay from C++.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property TagEditorForm form: dialog.content && dialog.content.form ? dialog.content.form as TagEditorForm : null

    implicitWidth: 400
    implicitHeight: body.implicitHeight + 40
    width: 400
    height: implicitHeight
    radius: 12
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.border : "grey"

    Binding {
        when: dialog.form !== null && dialog.theme !== null
        target: dialog.form
        property: "windowWidth"
        value: dialog.theme ? dialog.theme.windowWidth : 1280
    }

    Column {
        id: body

        visible: dialog.form !== null && dialog.theme !== null
        x: 20
        y: 20
        width: dialog.width - 40
        spacing: 12

        Text {
            objectName: "tagEditorTitle"
            text: dialog.form ? dialog.form.title : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.ink : "black"
            font: dialog.theme ? dialog.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
        }

        TextField {
            id: nameField

            objectName: "tagNameField"
            width: body.width
            placeholderText: dialog.form ? dialog.form.label("name") : ""
            maximumLength: dialog.form ? dialog.form.nameLimit : 100
            text: dialog.form ? dialog.form.name : ""
            focus: true
            palette.base: dialog.theme ? dialog.theme.surface : "white"
            palette.text: dialog.theme ? dialog.theme.ink : "black"
            palette.placeholderText: dialog.theme ? dialog.theme.inkTertiary : "grey"
            Component.onCompleted: nameField.forceActiveFocus()
            onTextEdited: if (dialog.form) dialog.form.name = nameField.text
            onAccepted: if (dialog.form) dialog.form.save()
        }

        Text {
            text: dialog.form ? dialog.form.label("colour") : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
            font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
        }

        Flow {
            objectName: "tagSwatches"
            width: body.width
            spacing: dialog.form ? dialog.form.swatchGap : 8

            Repeater {
                model: dialog.form ? dialog.form.swatches : []

                Rectangle {
                    id: swatch

                    required property var modelData
                    required property int index

                    objectName: "tagSwatch_" + swatch.index
                    width: 28
                    height: 28
                    radius: 14
                    color: swatch.modelData.color.length > 0 ? swatch.modelData.color : "transparent"
                    border.width: swatch.modelData.selected ? 3 : 1
                    border.color: swatch.modelData.selected ? (dialog.theme ? dialog.theme.ink : "black")
                                                            : (dialog.theme ? dialog.theme.border : "grey")
                    Accessible.name: swatch.modelData.label
                    Accessible.role: Accessible.Button

                    // No colour: a slash across the empty circle.
                    Rectangle {
                        anchors.centerIn: parent
                        visible: swatch.modelData.color.length === 0
                        width: 2
                        height: swatch.height - 8
                        rotation: 45
                        color: dialog.theme ? dialog.theme.inkTertiary : "grey"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (dialog.form) dialog.form.chooseColor(swatch.modelData.color)
                    }
                }
            }
        }

        Text {
            objectName: "tagEditorError"
            visible: dialog.form !== null && dialog.form.errorText.length > 0
            width: body.width
            wrapMode: Text.WordWrap
            text: dialog.form ? dialog.form.errorText : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.error : "red"
            font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            ThemedButton {
                objectName: "tagEditorCancel"
                theme: dialog.theme
                kind: "text"
                tone: "secondary"
                text: dialog.form ? dialog.form.label("cancel") : ""
                enabled: dialog.form !== null && !dialog.form.saving
                onClicked: if (dialog.form) dialog.form.cancel()
            }
            ThemedButton {
                objectName: "tagEditorPrimary"
                theme: dialog.theme
                kind: "filled"
                text: dialog.form ? dialog.form.primaryLabel : ""
                enabled: dialog.form !== null && !dialog.form.saving
                onClicked: if (dialog.form) dialog.form.save()
            }
        }
    }
}
