import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The overlay content "DateDialog": a month grid kept to the content's bounds ("first", "last",
// ISO dates) opening on "initial"; "OK" closes with the chosen ISO date, "Cancel" dismisses.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    property var stack: null
    property string chosen: ""

    implicitWidth: 320
    implicitHeight: body.implicitHeight + 32
    width: implicitWidth
    radius: 16
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.divider : "transparent"
    onContentChanged: dialog.chosen = dialog.content.initial ?? ""

    Column {
        id: body

        x: 16
        y: 16
        width: dialog.width - 32
        spacing: 12
        visible: !!dialog.theme

        // Made once the content has come, so the grid opens on the initial day's month.
        Loader {
            width: parent.width
            active: dialog.chosen.length > 0 && !!dialog.theme
            // The host makes this file from its URL, so its inner component cannot be bound to it.
            // qmllint disable unqualified
            sourceComponent: MonthDatePicker {
                theme: dialog.theme
                firstDate: dialog.content.first ?? ""
                lastDate: dialog.content.last ?? ""
                selectedDate: dialog.chosen
                onDateSelected: date => dialog.chosen = date
            }
            // qmllint enable unqualified
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            PickerTextButton {
                objectName: "dateDialogCancel"
                theme: dialog.theme
                font.pixelSize: 13
                text: "Cancel"
                onClicked: dialog.stack.dismiss(dialog.overlayId)
            }
            PickerTextButton {
                objectName: "dateDialogOk"
                theme: dialog.theme
                font.pixelSize: 13
                font.weight: Font.Bold
                text: "OK"
                enabled: dialog.chosen.length > 0
                onClicked: dialog.stack.closeWithValue(dialog.overlayId, dialog.chosen)
            }
        }
    }
}
