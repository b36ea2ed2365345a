import QtQuick
import Quellory.Attachments
import Quellory.Connections
import Quellory.Notes
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// One note's page as the window shows it at "/notes/<id>", with the note's attachments and
// connections.
Item {
    id: notePage

    required property WindowTheme theme
    required property PageHost host
    readonly property NotePageModel pageModel: notePage.host.createModel(notePage) as NotePageModel

    objectName: "notePage"

    NotePage {
        anchors.fill: parent
        page: notePage.pageModel
        theme: notePage.theme
        attachments: AttachmentsPanel {
            model: notePage.host.createPanel("attachments", notePage, "note", notePage.pageModel.noteId) as AttachmentsPanelModel
            theme: notePage.theme
        }
        connections: ItemConnectionsSection {
            model: notePage.host.createPanel("connectionsSection", notePage, "note", notePage.pageModel.noteId) as ItemConnectionsSectionModel
            panelModel: notePage.host.createPanel("connections", notePage, "note", notePage.pageModel.noteId) as ConnectionsPanelModel
            theme: notePage.theme
        }
    }
}
