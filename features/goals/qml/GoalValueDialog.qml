pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Goals
import Quellory.Ui.Theme

// The overlay content "GoalValueDialog": one number field with its label and suffix and, when the
// form has one, a text field; "Cancel" and the confirm button. A refused value shows its message
// under the number field, which clears as soon as the field is edited. The host gives `content`,
// whose "form" is the GoalValueDialogForm; finishing the form closes it.
Rectangle {
    id: box

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property GoalValueDialogForm form: box.content && box.content.form ? box.content.form as GoalValueDialogForm : null

    function submit() {
        box.form.submit(valueField.text, textField.text)
    }

    objectName: "goalValueDialog"
    implicitWidth: Math.min(400, box.theme ? box.theme.windowWidth - 32 : 400)
    implicitHeight: column.implicitHeight
    width: implicitWidth
    color: box.theme ? box.theme.surface : "transparent"
    radius: 16
    border.width: 1
    border.color: box.theme ? box.theme.divider : "transparent"

    component FieldLabel: Text {
        textFormat: Text.PlainText
        font: box.theme ? box.theme.textFont("labelMedium") : Qt.font({ weight: Font.Normal })
        color: box.theme ? box.theme.inkSecondary : "transparent"
    }

    Column {
        id: column

        visible: box.theme !== null && box.form !== null
        width: box.width
        padding: 24
        spacing: 14

        Text {
            text: box.form ? box.form.title : ""
            textFormat: Text.PlainText
            font: box.theme ? box.theme.textFont("titleMedium", { weight: Font.Bold }) : Qt.font({ weight: Font.Normal })
            color: box.theme ? box.theme.ink : "transparent"
        }
        Column {
            width: column.width - 2 * column.padding
            spacing: 6

            FieldLabel { text: box.form ? box.form.firstLabel : "" }
            Row {
                width: parent.width
                spacing: 8

                TextField {
                    id: valueField

                    objectName: "goalValueField"
                    width: parent.width - (suffix.visible ? suffix.width + 8 : 0)
                    text: box.form ? box.form.firstInitialText : ""
                    Accessible.name: box.form ? box.form.firstLabel : ""
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    palette.base: box.theme ? box.theme.surfaceSunken : "transparent"
                    palette.text: box.theme ? box.theme.ink : "transparent"
                    focus: true
                    Component.onCompleted: valueField.forceActiveFocus()
                    onTextEdited: box.form.clearError()
                    onAccepted: box.form.hasSecond ? textField.forceActiveFocus() : box.submit()
                }
                Text {
                    id: suffix

                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: box.form ? box.form.firstSuffix : ""
                    textFormat: Text.PlainText
                    font: box.theme ? box.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
                    color: box.theme ? box.theme.inkTertiary : "transparent"
                }
            }
            Text {
                objectName: "goalValueError"
                visible: text !== ""
                text: box.form ? box.form.error : ""
                textFormat: Text.PlainText
                font: box.theme ? box.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                color: box.theme ? box.theme.accent : "transparent"
            }
        }
        Column {
            visible: box.form ? box.form.hasSecond : false
            width: column.width - 2 * column.padding
            spacing: 6

            FieldLabel { text: box.form ? box.form.secondLabel : "" }
            TextField {
                id: textField

                objectName: "goalValueText"
                width: parent.width
                text: box.form ? box.form.secondInitialText : ""
                Accessible.name: box.form ? box.form.secondLabel : ""
                palette.base: box.theme ? box.theme.surfaceSunken : "transparent"
                palette.text: box.theme ? box.theme.ink : "transparent"
                onAccepted: box.submit()
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            spacing: 8

            GoalDialogButton {
                objectName: "goalValueCancel"
                theme: box.theme
                text: "Cancel"
                onActivated: box.form.cancel()
            }
            GoalDialogButton {
                objectName: "goalValueConfirm"
                theme: box.theme
                filled: true
                text: box.form ? box.form.confirmLabel : ""
                onActivated: box.submit()
            }
        }
    }
}
