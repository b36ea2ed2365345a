import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The overlay content "ProfilePhotoDialog": the picture's address, given as content.current. "Clear"
// (only when an address was set) answers the empty text, "Save" the field's text trimmed, "Cancel"
// and Escape nothing.
Rectangle {
    id: box

    property OverlayStack stack: null
    property WindowTheme theme: null
    property int overlayId: 0
    property var content: ({})
    readonly property bool hadAddress: (box.content.current ?? "").length > 0

    function save() {
        if (box.stack)
            box.stack.closeWithValue(box.overlayId, field.text.trim())
    }

    objectName: "profilePhotoDialog"
    implicitWidth: 360 + 48
    implicitHeight: column.implicitHeight
    width: implicitWidth
    color: box.theme ? box.theme.surface : "white"
    radius: 16
    border.width: 1
    border.color: box.theme ? box.theme.divider : "grey"

    Column {
        id: column

        visible: box.theme !== null
        width: box.width
        padding: 24
        spacing: 16

        Text {
            width: column.width - 2 * column.padding
            text: "Profile photo"
            textFormat: Text.PlainText
            font: box.theme ? box.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
            color: box.theme ? box.theme.ink : "black"
        }
        Text {
            width: column.width - 2 * column.padding
            text: "Paste an image URL (https://…) to use as your avatar, or clear the field to remove the current one."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: box.theme ? box.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
            color: box.theme ? box.theme.inkSecondary : "grey"
        }
        TextField {
            id: field

            objectName: "profilePhotoField"
            width: column.width - 2 * column.padding
            text: box.content.current ?? ""
            placeholderText: "https://example.com/photo.jpg"
            Accessible.name: "Image URL"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            palette.base: box.theme ? box.theme.surfaceSunken : "white"
            palette.text: box.theme ? box.theme.ink : "black"
            focus: true
            Component.onCompleted: field.forceActiveFocus()
            onAccepted: box.save()
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            spacing: 8

            DialogTextButton {
                objectName: "profilePhotoClear"
                anchors.verticalCenter: parent.verticalCenter
                visible: box.hadAddress
                theme: box.theme
                tint: box.theme.error
                text: "Clear"
                onClicked: if (box.stack) box.stack.closeWithValue(box.overlayId, "")
            }
            DialogButtons {
                theme: box.theme
                primaryName: "profilePhotoSave"
                primaryLabel: "Save"
                onCancel: if (box.stack) box.stack.dismiss(box.overlayId)
                onPrimary: box.save()
            }
        }
    }
}
