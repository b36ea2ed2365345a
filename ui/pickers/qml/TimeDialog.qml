import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The overlay content "TimeDialog": the hour and minute of the content's "model" (a
// TimeDialogModel), each with a step up and down (arrow keys too), and AM/PM on a 12-hour clock;
// "OK" closes with the time, "Cancel" dismisses. The content's optional "helpText" says what the
// time is for, above the fields.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    property var stack: null
    readonly property TimeDialogModel model: dialog.content ? (dialog.content.model ?? null) : null

    implicitWidth: 280
    implicitHeight: body.implicitHeight + 32
    width: implicitWidth
    radius: 16
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.divider : "transparent"

    Column {
        id: body

        x: 16
        y: 16
        width: dialog.width - 32
        spacing: 12
        visible: !!dialog.theme && !!dialog.model

        Text {
            objectName: "timeDialogHelp"
            width: parent.width
            visible: text.length > 0
            text: dialog.content ? (dialog.content.helpText ?? "") : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
            color: dialog.theme ? dialog.theme.inkSecondary : "black"
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            TimeField {
                objectName: "timeDialogHour"
                theme: dialog.theme
                label: "Hour"
                value: dialog.model ? dialog.model.hourText : ""
                onStep: delta => dialog.model.stepHour(delta)
                focus: true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                textFormat: Text.PlainText
                font.pixelSize: 28
                color: dialog.theme ? dialog.theme.ink : "black"
            }
            TimeField {
                objectName: "timeDialogMinute"
                theme: dialog.theme
                label: "Minute"
                value: dialog.model ? dialog.model.minuteText : ""
                onStep: delta => dialog.model.stepMinute(delta)
            }
            PickerTextButton {
                objectName: "timeDialogPeriod"
                anchors.verticalCenter: parent.verticalCenter
                theme: dialog.theme
                visible: dialog.model && dialog.model.periodText.length > 0
                font.pixelSize: 15
                text: dialog.model ? dialog.model.periodText : ""
                onClicked: dialog.model.togglePeriod()
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            PickerTextButton {
                objectName: "timeDialogCancel"
                theme: dialog.theme
                font.pixelSize: 13
                text: "Cancel"
                onClicked: dialog.stack.dismiss(dialog.overlayId)
            }
            PickerTextButton {
                objectName: "timeDialogOk"
                theme: dialog.theme
                font.pixelSize: 13
                font.weight: Font.Bold
                text: "OK"
                onClicked: dialog.stack.closeWithValue(dialog.overlayId, dialog.model.value)
            }
        }
    }

    // One number with a step up above it and a step down below it.
    component TimeField: Column {
        id: field

        required property WindowTheme theme
        property string label
        property string value

        signal step(int delta)

        spacing: 2
        activeFocusOnTab: true
        Accessible.role: Accessible.SpinBox
        Accessible.name: field.label
        Accessible.description: field.value
        Keys.onUpPressed: field.step(1)
        Keys.onDownPressed: field.step(-1)

        PickerIconButton {
            objectName: field.objectName + "Up"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: field.theme
            glyph: field.theme ? field.theme.iconText(0xE353) : ""
            turned: true
            label: "Later " + field.label.toLowerCase()
            onClicked: field.step(1)
        }
        Rectangle {
            width: 64
            height: 48
            radius: 8
            color: field.theme ? field.theme.surfaceSunken : "transparent"
            border.width: field.activeFocus ? 2 : 0
            border.color: field.theme ? field.theme.accent : "transparent"

            Text {
                anchors.centerIn: parent
                text: field.value
                textFormat: Text.PlainText
                font.family: field.theme ? field.theme.textFont("caption").family : ""
                font.pixelSize: 28
                font.weight: Font.Medium
                color: field.theme ? field.theme.ink : "black"
            }
        }
        PickerIconButton {
            objectName: field.objectName + "Down"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: field.theme
            glyph: field.theme ? field.theme.iconText(0xE353) : ""
            label: "Earlier " + field.label.toLowerCase()
            onClicked: field.step(-1)
        }
    }
}
