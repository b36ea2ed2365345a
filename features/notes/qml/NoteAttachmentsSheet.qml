pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Attachments
import Quellory.Ui.Theme

// The overlay content "NoteAttachmentsSheet": the note's attachments under an "Attachments" header,
// scrolled by the sheet. The host gives `content`, whose "model" is the AttachmentsPanelModel and
// whose "editable" (true when absent) allows adding and removing.
FocusScope {
    id: sheet

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property AttachmentsPanelModel model: sheet.content && sheet.content.model
                                                   ? sheet.content.model as AttachmentsPanelModel : null

    objectName: "noteAttachmentsSheet"
    implicitWidth: 560
    implicitHeight: sheet.Window.height > 0 ? sheet.Window.height / 2 : 400
    width: implicitWidth
    height: implicitHeight
    focus: true
    Accessible.role: Accessible.Dialog
    Accessible.name: "Attachments"

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: sheet.theme ? sheet.theme.surfaceRaised : "transparent"
    }

    Row {
        id: header

        visible: sheet.theme !== null
        x: 20
        y: 8
        height: 40
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: String.fromCodePoint(0xE226)
            textFormat: Text.PlainText
            color: sheet.theme ? sheet.theme.ink : "black"
            font.family: sheet.theme ? sheet.theme.iconFontFamily : ""
            font.pixelSize: 20
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Attachments"
            textFormat: Text.PlainText
            color: sheet.theme ? sheet.theme.ink : "black"
            font: sheet.theme ? sheet.theme.textFont("titleSmall", { weight: Font.Bold }) : Qt.font({})
        }
    }

    Rectangle {
        id: rule

        y: header.y + header.height + 8
        width: sheet.width
        height: 1
        color: sheet.theme ? sheet.theme.divider : "transparent"
    }

    Flickable {
        id: scroller

        y: rule.y + 1
        width: sheet.width
        height: sheet.height - y
        contentWidth: width
        contentHeight: scroller.contentItem.childrenRect.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // Once the host has given the model.
        Repeater {
            model: sheet.model !== null && sheet.theme !== null ? [sheet.model] : []

            delegate: AttachmentsPanel {
                id: attachments

                required property AttachmentsPanelModel modelData

                x: 16
                y: 16
                width: scroller.width - 32
                model: attachments.modelData
                // The opener says whether attachments may be added and removed (a completed task's may not).
                editable: sheet.content.editable !== false
                theme: sheet.theme
            }
        }
    }
}
