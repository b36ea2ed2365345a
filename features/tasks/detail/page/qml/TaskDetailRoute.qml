import QtQuick
import Quellory.Attachments
import Quellory.Connections
import Quellory.Tasks.Detail
import Quellory.Tasks.Editing
import Quellory.Tasks.Pickers
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// A task's page as the window shows it at "/tasks/<id>": the in-place editor (its title with the same
// inline "#", "!", "/", ">" and "@" popups as the side panel's), the task's attachments (read-only once
// it is done) and its connections.
Item {
    id: taskPage

    required property WindowTheme theme
    required property PageHost host
    readonly property TaskDetailPageModel pageModel: taskPage.host.createModel(taskPage) as TaskDetailPageModel
    readonly property TaskEditors editors: taskPage.host.createPanel("taskEditors", taskPage, "task", "") as TaskEditors

    objectName: "taskDetailPage"

    // Escape that no control inside took (a field, a menu, the editor's own find bar) leaves the
    // page, as the back button does.
    Keys.onEscapePressed: (event) => {
        event.accepted = true
        taskPage.pageModel.back()
    }

    TaskDetailPage {
        id: taskDetailView

        anchors.fill: parent
        page: taskPage.pageModel
        theme: taskPage.theme
        editor: TaskEditorPane {
            objectName: "taskEditorPane"
            height: implicitHeight
            taskId: taskPage.editors.taskIdOf(taskPage.host.location)
            editors: taskPage.editors
            theme: taskPage.theme
            windowHeight: taskPage.height
            triggers: taskPage.pageModel.titleTriggers as InlineTriggerController
        }
        attachments: AttachmentsPanel {
            model: taskPage.host.createPanel("attachments", taskPage, "task", taskPage.pageModel.taskId) as AttachmentsPanelModel
            theme: taskPage.theme
            editable: !taskPage.pageModel.completed
        }
        connections: ItemConnectionsSection {
            model: taskPage.host.createPanel("connectionsSection", taskPage, "task", taskPage.pageModel.taskId) as ItemConnectionsSectionModel
            panelModel: taskPage.host.createPanel("connections", taskPage, "task", taskPage.pageModel.taskId) as ConnectionsPanelModel
            theme: taskPage.theme
        }
    }

    Connections {
        target: taskPage.pageModel

        function onVersionHistoryRequested() {
            const pane = taskDetailView.editor as TaskEditorPane
            if (pane)
                pane.model.openVersionHistory()
        }
    }
}
