pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "ReportReplySheet": why a reply is reported, an optional note and "Send
// report". The host gives `overlayId` and `content`, whose "model" is the ReportReplyModel; a sent
// report closes the overlay from C++.
Item {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property ReportReplyModel model: sheet.content && sheet.content.model ? sheet.content.model as ReportReplyModel : null

    objectName: "reportReplySheet"
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 8
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Column {
        id: column

        visible: sheet.model !== null && sheet.theme !== null
        width: sheet.width
        spacing: 8

        Text {
            width: parent.width
            text: "This reply and your note go to the Quellory team."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: sheet.theme ? sheet.theme.textFont("bodyMedium") : Qt.font({})
            color: sheet.theme ? sheet.theme.inkSecondary : "black"
        }
        Repeater {
            model: sheet.model && sheet.theme ? sheet.model.reasons : []

            delegate: ChatChoiceRow {
                id: reason

                required property var modelData
                required property int index

                objectName: "reportReason_" + reason.index
                width: column.width
                theme: sheet.theme
                label: reason.modelData.label
                selected: reason.modelData.selected
                enabled: !sheet.model.sending
                focus: reason.index === 0
                onActivated: sheet.model.choose(reason.index)
            }
        }
        Text {
            topPadding: 4
            text: "Note (optional)"
            textFormat: Text.PlainText
            font: sheet.theme ? sheet.theme.textFont("caption", { weight: Font.Medium }) : Qt.font({})
            color: sheet.theme ? sheet.theme.inkSecondary : "black"
        }
        TextArea {
            id: note

            objectName: "reportNote"
            width: parent.width
            height: Math.min(Math.max(implicitHeight, 4 * 20 + 16), 10 * 20 + 16)
            enabled: sheet.model ? !sheet.model.sending : false
            placeholderText: "What went wrong?"
            wrapMode: TextEdit.Wrap
            inputMethodHints: Qt.ImhNone
            text: sheet.model ? sheet.model.note : ""
            font: sheet.theme ? sheet.theme.textFont("bodyMedium") : Qt.font({})
            color: sheet.theme ? sheet.theme.ink : "black"
            Accessible.name: "Note (optional)"
            Accessible.description: "What went wrong?"
            onTextChanged: if (sheet.model && note.text !== sheet.model.note) sheet.model.note = note.text
            Keys.onTabPressed: event => { event.accepted = false; nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: note.activeFocus ? 2 : 1
                border.color: sheet.theme ? (note.activeFocus ? sheet.theme.accent : sheet.theme.border) : "grey"
            }
        }
        Text {
            objectName: "reportError"
            visible: sheet.model ? sheet.model.error !== "" : false
            width: parent.width
            text: sheet.model ? sheet.model.error : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: sheet.theme ? sheet.theme.textFont("caption") : Qt.font({})
            color: sheet.theme ? sheet.theme.accent : "red"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        ThemedButton {
            objectName: "reportSend"
            anchors.right: parent.right
            theme: sheet.theme
            kind: "filled"
            enabled: sheet.model ? sheet.model.canSend : false
            text: sheet.model && sheet.model.sending ? "Sending…" : "Send report"
            onClicked: sheet.model.send()
        }
    }
}
