pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "LinkEditDialog": "Add Link" or "Edit Link", the address field with its error,
// then Remove (an existing link only), Cancel and Apply. The host gives `content`, whose "form" is
// the LinkEditForm; finishing the form closes the overlay from C++.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property LinkEditForm form: dialog.content && dialog.content.form ? dialog.content.form as LinkEditForm : null

    implicitWidth: 400
    implicitHeight: body.implicitHeight + 40
    width: 400
    height: implicitHeight
    radius: 12
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.border : "grey"

    Column {
        id: body

        visible: dialog.form !== null && dialog.theme !== null
        x: 20
        y: 20
        width: dialog.width - 40
        spacing: 12

        Text {
            objectName: "linkDialogTitle"
            width: body.width
            text: dialog.form ? dialog.form.title : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.ink : "black"
            font: dialog.theme ? dialog.theme.textFont("titleMedium", { weight: Font.Medium }) : Qt.font({})
        }

        TextField {
            id: address

            objectName: "linkDialogAddress"
            width: body.width
            focus: true
            text: dialog.form ? dialog.form.initialText : ""
            placeholderText: "https://example.com"
            color: dialog.theme ? dialog.theme.ink : "black"
            placeholderTextColor: dialog.theme ? dialog.theme.inkTertiary : "grey"
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: dialog.theme ? (address.activeFocus ? dialog.theme.accent : dialog.theme.border) : "grey"
            }
            Component.onCompleted: forceActiveFocus()
            onTextEdited: if (dialog.form) dialog.form.edited()
            onAccepted: if (dialog.form) dialog.form.apply(address.text)
        }

        Text {
            objectName: "linkDialogError"
            visible: text.length > 0
            width: body.width
            wrapMode: Text.WordWrap
            text: dialog.form ? dialog.form.errorText : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.error : "red"
            font: dialog.theme ? dialog.theme.textFont("bodySmall") : Qt.font({})
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            DialogButton {
                objectName: "linkDialogRemove"
                theme: dialog.theme
                visible: dialog.form !== null && dialog.form.canRemove
                text: "Remove"
                textColor: dialog.theme ? dialog.theme.accent : "black"
                onActivated: if (dialog.form) dialog.form.remove()
            }
            DialogButton {
                objectName: "linkDialogCancel"
                theme: dialog.theme
                text: "Cancel"
                textColor: dialog.theme ? dialog.theme.inkTertiary : "grey"
                onActivated: if (dialog.form) dialog.form.cancel()
            }
            DialogButton {
                objectName: "linkDialogApply"
                theme: dialog.theme
                text: "Apply"
                fill: "#E2725B"
                textColor: "white"
                onActivated: if (dialog.form) dialog.form.apply(address.text)
            }
        }
    }
}
