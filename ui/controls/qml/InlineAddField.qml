import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A "+ label" row that turns into a one-line field on a click and adds one item per Enter, staying
// open for the next (the caller saves on `submitted` and clears `text`). Escape folds it (the text
// stays); a press outside folds it only while nothing but blanks is typed.
FocusScope {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    required property string label
    property alias text: input.text
    property int maximumLength: 32767
    property bool editing: false

    signal submitted()

    function open() {
        root.editing = true
        focusAfterFrame.restart()
    }

    // After the frame, when the field is shown.
    Timer {
        id: focusAfterFrame

        interval: 0
        onTriggered: {
            if (root.visible && root.editing)
                input.forceActiveFocus()
        }
    }

    implicitWidth: 240
    implicitHeight: Math.max(32, row.implicitHeight)

    Pressable {
        objectName: "inlineAddCollapsed"
        visible: !root.editing
        theme: root.theme
        label: root.label
        borderRadius: 6
        anchors.fill: parent
        onActivated: root.open()

        Row {
            spacing: 8
            height: root.height

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ControlIcons.add
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 16
                color: root.theme.inkMuted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font: root.fonts.bodyMedium
                color: root.theme.inkMuted
            }
        }
    }

    Row {
        id: row

        visible: root.editing
        spacing: 8
        width: root.width
        height: root.height

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.add
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkMuted
        }
        TextInput {
            id: input

            objectName: "inlineAddInput"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 24
            maximumLength: root.maximumLength
            font: root.fonts.bodyMedium
            color: root.theme.ink
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label

            onAccepted: {
                root.submitted()
                input.forceActiveFocus()
            }
            Keys.onEscapePressed: root.editing = false

            Text {
                visible: input.text.length === 0
                text: root.label
                textFormat: Text.PlainText
                font: input.font
                color: root.theme.inkMuted
            }
        }
    }

    OutsideClickWatcher {
        item: root
        active: root.editing
        onClickedOutside: {
            if (ControlsStyle.inlineAddFoldsOnOutsideClick(input.text))
                root.editing = false
        }
    }
}
