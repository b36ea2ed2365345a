pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.Editor
import Quellory.Ui.Theme

// The editor's content: name with a preview, colour and (areas) icon choices, Cancel and the primary
// button. The colour and icon choices are fixed lists: the named palette and a short set of icons.
Rectangle {
    id: dialog

    required property AreaProjectEditorForm form
    // The window's Theme; neutral colours stand in without one.
    property WindowTheme theme: null
    // False inside an overlay panel, which draws the background and the border itself.
    property bool framed: true

    readonly property color inkColor: theme ? theme.ink : "transparent"
    readonly property color softInk: theme ? theme.inkSecondary : "transparent"
    readonly property color lineColor: theme ? theme.border : "transparent"
    readonly property color previewColor: /^#[0-9A-Fa-f]{6}$/.test(form.color) ? form.color : softInk

    implicitWidth: 400
    implicitHeight: content.implicitHeight + 40
    width: 400
    radius: 12
    color: framed ? (theme ? theme.surfaceRaised : "transparent") : "transparent"
    border.width: framed ? 1 : 0
    border.color: lineColor

    Column {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Text {
            objectName: "editorTitle"
            text: dialog.form.title
            textFormat: Text.PlainText
            font: dialog.theme ? dialog.theme.textFont("dialogTitle") : Qt.font({})
            color: dialog.inkColor
        }

        Row {
            width: parent.width
            spacing: 10

            Rectangle {
                objectName: "preview"
                width: 32
                height: 32
                radius: dialog.form.isArea ? 8 : 16
                anchors.verticalCenter: parent.verticalCenter
                color: "transparent"
                border.width: 2
                border.color: dialog.previewColor
                Text {
                    anchors.centerIn: parent
                    text: dialog.form.isArea && dialog.form.icon.length > 0
                    textFormat: Text.PlainText
                          ? dialog.form.icon.charAt(0).toUpperCase() : ""
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: dialog.previewColor
                }
            }

            TextField {
                id: nameField
                objectName: "nameField"
                width: parent.width - 42
                placeholderText: dialog.form.nameHint
                maximumLength: dialog.form.nameLimit
                inputMethodHints: Qt.ImhNoPredictiveText
                text: dialog.form.name
                focus: true
                onTextEdited: dialog.form.name = text
                onAccepted: dialog.form.save()
            }
        }

        Text {
            text: qsTr("Color")
            font.pixelSize: 12
            color: dialog.softInk
        }

        Flow {
            objectName: "colorChoices"
            width: parent.width
            spacing: 8
            Repeater {
                model: dialog.form.colorChoices
                delegate: Rectangle {
                    required property var modelData
                    width: 24
                    height: 24
                    radius: 12
                    color: modelData.hex
                    border.width: dialog.form.color === modelData.hex ? 3 : 0
                    border.color: dialog.inkColor
                    MouseArea {
                        anchors.fill: parent
                        onClicked: dialog.form.color = dialog.form.color === parent.modelData.hex
                                   ? "" : parent.modelData.hex
                    }
                }
            }
        }

        Text {
            visible: dialog.form.isArea
            text: qsTr("Icon")
            font.pixelSize: 12
            color: dialog.softInk
        }

        Flow {
            objectName: "iconChoices"
            visible: dialog.form.isArea
            width: parent.width
            spacing: 6
            Repeater {
                model: dialog.form.iconChoices
                delegate: Rectangle {
                    required property string modelData
                    readonly property bool chosen: dialog.form.icon === modelData
                    width: label.implicitWidth + 16
                    height: 26
                    radius: 13
                    color: chosen ? dialog.previewColor : "transparent"
                    border.width: 1
                    border.color: chosen ? dialog.previewColor : dialog.lineColor
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: parent.chosen ? "#FFFFFF" : dialog.inkColor
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: dialog.form.icon = parent.chosen ? "" : parent.modelData
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            Button {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                flat: true
                onClicked: dialog.form.cancel()
            }
            Button {
                objectName: "primaryButton"
                text: dialog.form.primaryLabel
                enabled: dialog.form.canSave
                highlighted: true
                onClicked: dialog.form.save()
            }
        }
    }
}
