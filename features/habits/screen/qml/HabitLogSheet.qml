import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The overlay content "HabitLogSheet": the title ("Log glasses", "Log amount"), the "Amount" field
// with the unit beside it, focused when the sheet opens, and "Cancel" and "Log". "Log" and Return
// close the sheet with the field's text; "Cancel" and Escape with nothing.
Rectangle {
    id: sheet

    property OverlayStack stack: null
    property WindowTheme theme: null
    property int overlayId: 0
    property var content: ({})

    function submit() {
        if (sheet.stack)
            sheet.stack.closeWithValue(sheet.overlayId, amountField.text)
    }

    objectName: "habitLogSheet"
    implicitWidth: Math.min(360, sheet.theme ? sheet.theme.windowWidth - 32 : 360)
    implicitHeight: column.implicitHeight
    width: implicitWidth
    height: implicitHeight
    radius: 16
    color: sheet.theme ? sheet.theme.surfaceRaised : "white"
    border.width: 1
    border.color: sheet.theme ? sheet.theme.divider : "grey"
    Component.onCompleted: amountField.forceActiveFocus()

    Column {
        id: column

        visible: sheet.theme !== null
        width: sheet.width
        padding: 20
        spacing: 14

        Text {
            objectName: "habitLogTitle"
            text: sheet.content.title ?? ""
            textFormat: Text.PlainText
            color: sheet.theme ? sheet.theme.ink : "black"
            font: sheet.theme ? sheet.theme.textFont("titleMedium", { weight: Font.Bold }) : Qt.font({ weight: Font.Bold })
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            width: sheet.width - 2 * column.padding
            spacing: 8

            TextField {
                id: amountField

                objectName: "habitLogField"
                width: parent.width - (unitText.visible ? unitText.implicitWidth + 8 : 0)
                placeholderText: sheet.content.fieldLabel ?? ""
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: sheet.content.fieldLabel ?? ""
                onAccepted: sheet.submit()
            }
            Text {
                id: unitText

                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: sheet.content.unit ?? ""
                textFormat: Text.PlainText
                color: sheet.theme ? sheet.theme.inkTertiary : "grey"
                font: sheet.theme ? sheet.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            spacing: 8

            ThemedButton {
                objectName: "habitLogCancel"
                theme: sheet.theme
                kind: "text"
                tone: "secondary"
                text: sheet.content.cancelLabel ?? ""
                onClicked: if (sheet.stack) sheet.stack.dismiss(sheet.overlayId)
            }
            ThemedButton {
                objectName: "habitLogConfirm"
                theme: sheet.theme
                kind: "filled"
                text: sheet.content.logLabel ?? ""
                onClicked: sheet.submit()
            }
        }
    }
}
