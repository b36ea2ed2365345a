pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Goals
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The goal editor's form: title, description, the five goal types as chips with the chosen type's
// line, the target value and unit for money and count goals, the target date for deadline goals, and
// the footer with Cancel and "Create goal".
Column {
    id: editor

    required property GoalEditorForm form
    required property WindowTheme theme

    spacing: 12
    padding: 16

    component Divider: Rectangle {
        width: editor.width - 32
        height: 1
        color: editor.theme.divider
    }

    TextField {
        id: titleField

        objectName: "goalTitleField"
        width: editor.width - 32
        text: editor.form.title
        placeholderText: "What do you want to achieve?"
        maximumLength: 255
        color: editor.theme.ink
        placeholderTextColor: editor.theme.inkMuted
        font: editor.theme.textFont("titleLarge")
        background: null
        focus: true
        onTextEdited: editor.form.title = titleField.text
        onAccepted: editor.form.submit()
        Component.onCompleted: titleField.forceActiveFocus()
    }

    TextArea {
        id: descriptionField

        objectName: "goalDescriptionField"
        width: editor.width - 32
        text: editor.form.description
        placeholderText: "Description (optional)"
        wrapMode: TextEdit.Wrap
        color: editor.theme.ink
        placeholderTextColor: editor.theme.inkMuted
        font: editor.theme.textFont("bodyMedium")
        background: null
        onTextChanged: editor.form.description = descriptionField.text
    }

    Divider {}

    Text {
        text: "GOAL TYPE"
        textFormat: Text.PlainText
        color: editor.theme.inkSecondary
        font: editor.theme.textFont("caption", { weight: Font.Bold, letterSpacing: 1 })
    }

    Flow {
        width: editor.width - 32
        spacing: 6

        Repeater {
            model: editor.form.typeChoices

            delegate: Pressable {
                id: chip

                required property var modelData
                readonly property bool chosen: editor.form.goalType === chip.modelData.key

                objectName: "goalType_" + chip.modelData.key
                theme: editor.theme
                width: chipRow.implicitWidth + 20
                height: 32
                borderRadius: 16
                label: chip.modelData.label + " goal type"
                Accessible.checked: chip.chosen
                onActivated: editor.form.goalType = chip.modelData.key

                Rectangle {
                    parent: chip
                    anchors.fill: parent
                    z: -1
                    radius: 16
                    color: chip.chosen ? editor.theme.accentTint : "transparent"
                    border.width: chip.chosen ? 2 : 1
                    border.color: chip.chosen ? editor.theme.accent : editor.theme.border
                }
                Row {
                    id: chipRow

                    spacing: 6

                    Text {
                        text: chip.modelData.icon
                        textFormat: Text.PlainText
                        font.family: editor.theme.iconFontFamily
                        font.pixelSize: 16
                        color: editor.theme.inkSecondary
                    }
                    Text {
                        text: chip.modelData.label
                        textFormat: Text.PlainText
                        color: editor.theme.ink
                        font: editor.theme.textFont("labelLarge", { weight: chip.chosen ? Font.Bold : Font.Medium })
                    }
                }
            }
        }
    }

    Text {
        text: editor.form.typeLine
        textFormat: Text.PlainText
        color: editor.theme.inkMuted
        font: editor.theme.textFont("caption", { italic: true })
    }

    Column {
        visible: editor.form.showsTarget
        width: editor.width - 32
        spacing: 6

        Divider {}
        Row {
            spacing: 8

            TextField {
                id: targetField

                objectName: "goalTargetField"
                width: editor.width - 32 - 128
                text: editor.form.targetValue
                placeholderText: editor.form.goalType === "currency" ? "100000" : "100"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: "Target value"
                color: editor.theme.ink
                placeholderTextColor: editor.theme.inkMuted
                font: editor.theme.textFont("bodyMedium")
                background: Rectangle {
                    radius: 8
                    color: editor.theme.surfaceSunken
                    border.width: targetField.activeFocus ? 2 : 1
                    border.color: targetField.activeFocus ? editor.theme.accent : editor.theme.border
                }
                onTextEdited: editor.form.targetValue = targetField.text
                onAccepted: editor.form.submit()
            }
            TextField {
                id: unitField

                objectName: "goalUnitField"
                width: 120
                text: editor.form.unit
                placeholderText: editor.form.goalType === "currency" ? "USD" : "e.g. posts, miles, books"
                color: editor.theme.ink
                placeholderTextColor: editor.theme.inkMuted
                font: editor.theme.textFont("bodyMedium")
                background: Rectangle {
                    radius: 8
                    color: editor.theme.surfaceSunken
                    border.width: unitField.activeFocus ? 2 : 1
                    border.color: unitField.activeFocus ? editor.theme.accent : editor.theme.border
                }
                onTextEdited: editor.form.unit = unitField.text
            }
        }
        Text {
            visible: editor.form.valueError !== ""
            text: editor.form.valueError
            textFormat: Text.PlainText
            color: editor.theme.accent
            font: editor.theme.textFont("caption")
        }
    }

    Column {
        visible: editor.form.showsDate
        width: editor.width - 32
        spacing: 6

        Divider {}
        Pressable {
            id: dateRow

            objectName: "goalDateRow"
            theme: editor.theme
            width: editor.width - 32
            height: 36
            borderRadius: 8
            hoverColor: editor.theme.hoverOverlay
            label: editor.form.hasDate ? "Target date: " + editor.form.dateText : "Pick target date"
            onActivated: editor.form.pickDate()

            Row {
                x: 8 - (dateRow.width - width) / 2
                spacing: 8

                Text {
                    text: "\ue916"
                    textFormat: Text.PlainText
                    font.family: editor.theme.iconFontFamily
                    font.pixelSize: 18
                    color: editor.theme.inkSecondary
                }
                Text {
                    text: editor.form.dateText
                    textFormat: Text.PlainText
                    color: editor.theme.ink
                    font: editor.theme.textFont("bodyMedium")
                }
            }
        }
        Text {
            visible: editor.form.dateError !== ""
            text: editor.form.dateError
            textFormat: Text.PlainText
            color: editor.theme.accent
            font: editor.theme.textFont("caption")
        }
    }

    Divider {}

    Item {
        width: editor.width - 32
        height: 40

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                text: "\ue153"
                textFormat: Text.PlainText
                font.family: editor.theme.iconFontFamily
                font.pixelSize: 14
                color: editor.theme.inkMuted
            }
            Text {
                text: "Goal"
                textFormat: Text.PlainText
                color: editor.theme.inkMuted
                font: editor.theme.textFont("caption")
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Pressable {
                objectName: "goalEditorCancel"
                theme: editor.theme
                minSize: 36
                borderRadius: 8
                label: "Cancel"
                hoverColor: editor.theme.hoverOverlay
                onActivated: editor.form.cancel()

                Text {
                    leftPadding: 12
                    rightPadding: 12
                    text: "Cancel"
                    textFormat: Text.PlainText
                    color: editor.theme.inkSecondary
                    font: editor.theme.textFont("labelLarge")
                }
            }
            ThemedButton {
                objectName: "goalEditorCreate"
                theme: editor.theme
                kind: "filled"
                enabled: editor.form.canSubmit
                busy: editor.form.busy
                text: "Create goal"
                onClicked: editor.form.submit()
            }
        }
    }
}
