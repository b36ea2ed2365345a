import QtQuick
import QtQuick.Controls.Basic
import Quellory.Goals
import Quellory.Ui.Theme

// The overlay content "CoverImageDialog": the goal's cover image address. "Remove" (only when the goal
// has one) answers the empty text, "Save" the field's text trimmed, "Cancel" and Escape nothing. The
// host gives `content`, whose "form" is the CoverImageDialogForm; finishing the form closes it.
Rectangle {
    id: box

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property CoverImageDialogForm form: box.content && box.content.form ? box.content.form as CoverImageDialogForm : null

    objectName: "coverImageDialog"
    implicitWidth: Math.min(420, box.theme ? box.theme.windowWidth - 32 : 420)
    implicitHeight: column.implicitHeight
    width: implicitWidth
    color: box.theme ? box.theme.surface : "transparent"
    radius: 16
    border.width: 1
    border.color: box.theme ? box.theme.divider : "transparent"

    Column {
        id: column

        visible: box.theme !== null && box.form !== null
        width: box.width
        padding: 24
        spacing: 16

        Text {
            text: "Cover image"
            textFormat: Text.PlainText
            font: box.theme ? box.theme.textFont("titleMedium", { weight: Font.Bold }) : Qt.font({ weight: Font.Normal })
            color: box.theme ? box.theme.ink : "transparent"
        }
        Column {
            width: column.width - 2 * column.padding
            spacing: 6

            Text {
                text: "Image URL"
                textFormat: Text.PlainText
                font: box.theme ? box.theme.textFont("labelMedium") : Qt.font({ weight: Font.Normal })
                color: box.theme ? box.theme.inkSecondary : "transparent"
            }
            TextField {
                id: field

                objectName: "coverImageField"
                width: parent.width
                text: box.form ? box.form.initialText : ""
                placeholderText: "https://..."
                Accessible.name: "Image URL"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                palette.base: box.theme ? box.theme.surfaceSunken : "transparent"
                palette.text: box.theme ? box.theme.ink : "transparent"
                focus: true
                Component.onCompleted: field.forceActiveFocus()
                onAccepted: box.form.save(field.text)
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            spacing: 8

            GoalDialogButton {
                objectName: "coverImageRemove"
                visible: box.form ? box.form.showsRemove : false
                theme: box.theme
                tone: "destructive"
                text: "Remove"
                onActivated: box.form.remove()
            }
            GoalDialogButton {
                objectName: "coverImageCancel"
                theme: box.theme
                text: "Cancel"
                onActivated: box.form.cancel()
            }
            GoalDialogButton {
                objectName: "coverImageSave"
                theme: box.theme
                filled: true
                text: "Save"
                onActivated: box.form.save(field.text)
            }
        }
    }
}
