import QtQuick
import Quellory.Ui.Pickers
import Quellory.Ui.Theme

// The overlay content "DeadlinePicker": the day a task has to be done by. The content's "current" is
// the deadline as an ISO date ("" without one). A day closes the popover with that ISO date, "Clear"
// with "cleared"; a click outside or Escape dismisses it.
Rectangle {
    id: picker

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    property var stack: null
    readonly property string current: picker.content.current ?? ""

    implicitWidth: 300
    implicitHeight: body.implicitHeight + 20
    width: parent ? parent.width : implicitWidth
    radius: 12
    color: picker.theme ? picker.theme.surfaceRaised : "white"

    Column {
        id: body

        x: 12
        y: 10
        width: picker.width - 24
        spacing: 8

        Item {
            width: body.width
            height: 28

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Deadline"
                textFormat: Text.PlainText
                color: picker.theme ? picker.theme.ink : "black"
                font: picker.theme ? picker.theme.textFont("titleSmall", { weight: Font.Bold }) : Qt.font({ weight: Font.Normal })
            }
            PickerTextButton {
                objectName: "deadlineClear"
                visible: picker.current.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                theme: picker.theme
                font.pixelSize: 11
                font.weight: Font.Medium
                text: "Clear"
                onClicked: picker.stack.closeWithValue(picker.overlayId, "cleared")
            }
        }
        Rectangle {
            width: body.width
            height: 1
            color: picker.theme ? picker.theme.divider : "transparent"
        }
        Text {
            width: body.width
            wrapMode: Text.WordWrap
            text: "The day it has to be done by. Schedule is the day you plan to do it."
            textFormat: Text.PlainText
            color: picker.theme ? picker.theme.inkSecondary : "gray"
            font: picker.theme ? picker.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
        }
        Loader {
            width: body.width
            active: !!picker.theme
            // The host makes this file from its URL, so its inner component cannot be bound to it.
            // qmllint disable unqualified
            sourceComponent: MonthDatePicker {
                objectName: "deadlineMonth"
                theme: picker.theme
                selectedDate: picker.current
                onDateSelected: date => picker.stack.closeWithValue(picker.overlayId, date)
            }
            // qmllint enable unqualified
        }
    }
}
