pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The confirm and alert dialogs' content: title, message and the buttons in their order, with the
// focused button and colours as the dialog content says. A button closes its overlay with its value.
// The plain dialog helper adds no frame, so the dialog draws its own box (the dialog theme's).
Rectangle {
    id: box

    required property OverlayStack stack
    required property WindowTheme theme
    property int overlayId: 0
    property var content: ({})

    objectName: "alertDialogBox"
    implicitWidth: dialog.implicitWidth
    implicitHeight: dialog.implicitHeight
    color: box.theme.surface
    radius: 16
    border.width: 1
    border.color: box.theme.divider

    Column {
        id: dialog

        readonly property OverlayStack stack: box.stack
        readonly property WindowTheme theme: box.theme
        readonly property int overlayId: box.overlayId
        readonly property var content: box.content

        width: box.width
        padding: 24
        spacing: 16

        Text {
            objectName: "dialogTitle"
            width: dialog.width - 2 * dialog.padding
            text: dialog.content.title ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: dialog.theme.textFont("dialogTitle")
            color: dialog.theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "dialogMessage"
            width: dialog.width - 2 * dialog.padding
            text: dialog.content.message ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: dialog.theme.textFont("rowTitle")
            color: dialog.theme.inkSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: dialog.padding
            spacing: 8

            Repeater {
                model: dialog.content.buttons ?? []

                delegate: ThemedButton {
                    required property var modelData
                    required property int index

                    objectName: "dialogButton_" + modelData.role
                    theme: dialog.theme
                    kind: "text"
                    tone: modelData.accent ? "destructive" : modelData.secondary ? "secondary" : "plain"
                    text: modelData.label
                    focus: index === dialog.content.focusedButton
                    onClicked: dialog.stack.closeWithValue(dialog.overlayId, modelData.value)
                }
            }
        }
    }
}
