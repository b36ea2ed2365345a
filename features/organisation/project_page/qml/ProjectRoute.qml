import QtQuick
import Quellory.Connections
import Quellory.Organisation.ProjectPage
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// A project's page as the window shows it at "/projects/<id>", with the project's connections.
Item {
    id: projectPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ProjectPageModel pageModel: projectPage.host.createModel(projectPage) as ProjectPageModel

    objectName: "projectPage"

    ProjectScreen {
        anchors.fill: parent
        page: projectPage.pageModel
        theme: projectPage.theme
        connections: ItemConnectionsSection {
            model: projectPage.host.createPanel("connectionsSection", projectPage, "project", projectPage.pageModel.projectId) as ItemConnectionsSectionModel
            panelModel: projectPage.host.createPanel("connections", projectPage, "project", projectPage.pageModel.projectId) as ConnectionsPanelModel
            theme: projectPage.theme
            autoExpand: false
        }
    }
}
