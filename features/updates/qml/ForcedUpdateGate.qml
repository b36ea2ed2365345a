import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// "Update required" over the whole window: no way past it but the update. It swallows every click
// and key under it.
FocusScope {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string body: ""
    property string notesMarkdown: ""
    property string message: ""
    property string actionLabel: ""

    signal actionActivated()

    focus: true
    Keys.onPressed: event => { event.accepted = event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab }

    Rectangle {
        objectName: "forcedUpdateGate"
        anchors.fill: parent
        color: root.theme.background
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => { wheel.accepted = true }
    }

    Column {
        id: content

        anchors.centerIn: parent
        width: Math.min(420, root.width - 48)
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ControlIcons.icon(0xE21A) // "update"
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 48
            color: root.theme.accent
        }
        Text {
            objectName: "forcedUpdateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.theme.ink
            font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
        }
        Text {
            objectName: "forcedUpdateBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        MarkdownTextBox {
            objectName: "forcedUpdateNotes"
            visible: root.notesMarkdown.length > 0
            width: parent.width
            theme: root.theme
            markdown: root.notesMarkdown
            maxHeight: 280
        }
        Text {
            objectName: "forcedUpdateMessage"
            visible: root.message.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.theme.inkMuted
            font: root.theme.textFont("caption")
        }
        UpdatePrimaryButton {
            objectName: "forcedUpdateButton"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            text: root.actionLabel
            onActivated: root.actionActivated()
        }
    }
}
