import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A labelled password field: bullets until "Show or hide password" flips them, a leading icon, an
// optional helper line and the field's message under it.
Column {
    id: root

    required property WindowTheme theme
    property string label: ""
    property string helper: ""
    property string error: ""
    property string icon: "lock_outline"
    property alias text: input.text
    property alias input: input
    property bool hidden: true

    signal edited(string text)
    signal accepted()

    spacing: 4

    Text {
        text: root.label
        textFormat: Text.PlainText
        font: root.theme.textFont("caption")
        color: root.theme.inkSecondary
    }
    Rectangle {
        width: root.width
        height: 40
        radius: 8
        color: root.theme.surfaceSunken
        border.width: 1
        border.color: root.error.length > 0 ? root.theme.error : (input.activeFocus ? root.theme.accent : root.theme.border)

        SettingsIcon {
            id: lead
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            icon: root.icon
            size: 18
        }
        TextInput {
            id: input
            objectName: "passwordInput"
            anchors.left: lead.right
            anchors.leftMargin: 8
            anchors.right: toggle.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            echoMode: root.hidden ? TextInput.Password : TextInput.Normal
            color: root.theme.ink
            font: root.theme.textFont("bodyMedium")
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            onTextEdited: root.edited(input.text)
            onAccepted: root.accepted()
        }
        CompactButton {
            id: toggle
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            padding: 7
            tooltip: "Show or hide password"
            accessibilityLabel: "Show or hide password"
            onClicked: root.hidden = !root.hidden

            SettingsIcon {
                theme: root.theme
                icon: "visibility_off"
                opacity: root.hidden ? 1 : 0.5
                size: 18
            }
        }
    }
    Text {
        visible: root.helper.length > 0
        width: root.width
        text: root.helper
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        font: root.theme.textFont("caption")
        color: root.theme.inkTertiary
    }
    Text {
        objectName: "fieldError"
        visible: root.error.length > 0
        width: root.width
        text: root.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("caption")
        color: root.theme.error
    }
}
