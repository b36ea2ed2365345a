import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One field of a sign-in form: label, text, an optional show/hide button and the message under it.
// The text and the message come from the form's view model; the field only forwards typing.
Column {
    id: field

    required property WindowTheme theme
    required property string label
    property alias text: input.text
    property string message: ""
    property string hint: ""
    property bool secret: false
    property bool hidden: true
    property string toggleTooltip: ""
    property alias input: input

    // The glyph in front of the text (Material icon code points).
    enum Icon { None = 0, Mail = 0xE0E1, Lock = 0xE899, Person = 0xE7FF, At = 0xE0E6, Pin = 0xF045 }
    property int icon: SignInField.None

    function glyph(codePoint) {
        const text = field.theme.iconText(codePoint)
        return text.length > 0 ? text : String.fromCodePoint(codePoint)
    }

    signal edited(string text)
    signal accepted()
    signal toggleHidden()

    spacing: 4

    Text {
        text: field.label
        textFormat: Text.PlainText
        color: field.theme.inkSecondary
        font: field.theme.textFont("caption")
    }

    TextField {
        id: input

        objectName: field.objectName + "Input"
        width: field.width
        color: field.theme.ink
        placeholderTextColor: field.theme.inkMuted
        font: field.theme.textFont("bodyMedium")
        echoMode: field.secret && field.hidden ? TextInput.Password : TextInput.Normal
        rightPadding: field.secret ? 40 : 12
        leftPadding: field.icon !== SignInField.None ? 38 : 12
        Accessible.name: field.label
        // Qt 6.4's bridge drops a password field's name and passes on its description: the label
        // goes there too, so the field is spoken by it either way.
        Accessible.description: field.secret ? field.label : ""
        onTextEdited: field.edited(text)
        onAccepted: field.accepted()
        background: Rectangle {
            radius: 8
            color: field.theme.surface
            border.width: input.activeFocus ? 2 : 1
            border.color: field.message.length > 0 ? field.theme.priorityHigh
                                                   : (input.activeFocus ? field.theme.accent : field.theme.border)
        }

        Text {
            objectName: "fieldIcon"
            visible: field.icon !== SignInField.None
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: field.icon !== SignInField.None ? field.glyph(field.icon) : ""
            textFormat: Text.PlainText
            font.family: field.theme.iconFontFamily
            font.pixelSize: 18
            color: input.activeFocus ? field.theme.accent : field.theme.inkSecondary
        }

        ToolButton {
            objectName: "showHideButton"
            visible: field.secret
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            // visibility_off while the bullets show, visibility while the text does.
            text: field.glyph(field.hidden ? 0xE8F5 : 0xE8F4)
            font.family: field.theme.iconFontFamily
            font.pixelSize: 18
            palette.buttonText: field.theme.inkSecondary
            background: Item {}
            ToolTip.visible: hovered
            ToolTip.text: field.toggleTooltip
            // Spoken by what it does, not by its glyph.
            Accessible.name: field.toggleTooltip
            Accessible.description: field.hidden ? "The password is hidden" : "The password shows"
            onClicked: field.toggleHidden()
        }
    }

    SpokenText {
        visible: field.hint.length > 0
        width: field.width
        text: field.hint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        color: field.theme.inkMuted
        font: field.theme.textFont("caption")
    }

    SpokenText {
        objectName: "fieldMessage"
        visible: field.message.length > 0
        width: field.width
        text: field.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: field.theme.priorityHigh
        font: field.theme.textFont("caption")
    }
}
