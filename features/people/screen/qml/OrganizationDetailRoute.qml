import QtQuick
import Quellory.Connections
import Quellory.People
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// An organisation's page as the window shows it at "/organizations/<id>".
Item {
    id: organizationPage

    required property WindowTheme theme
    required property PageHost host
    readonly property OrganizationDetailModel pageModel: organizationPage.host.createModel(organizationPage) as OrganizationDetailModel

    objectName: "organizationPage"

    OrganizationDetailPage {
        anchors.fill: parent
        page: organizationPage.pageModel
        theme: organizationPage.theme
        connections: ItemConnectionsSection {
            model: organizationPage.host.createPanel("connectionsSection", organizationPage, "organization", organizationPage.pageModel.organizationId) as ItemConnectionsSectionModel
            panelModel: organizationPage.host.createPanel("connections", organizationPage, "organization", organizationPage.pageModel.organizationId) as ConnectionsPanelModel
            theme: organizationPage.theme
        }
    }
}
