import QtQuick
import Quellory.Connections
import Quellory.People
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// A person's page as the window shows it at "/people/<id>".
Item {
    id: personPage

    required property WindowTheme theme
    required property PageHost host
    readonly property PersonDetailModel pageModel: personPage.host.createModel(personPage) as PersonDetailModel

    objectName: "personPage"

    PersonDetailPage {
        anchors.fill: parent
        page: personPage.pageModel
        theme: personPage.theme
        connections: ItemConnectionsSection {
            model: personPage.host.createPanel("connectionsSection", personPage, "person", personPage.pageModel.personId) as ItemConnectionsSectionModel
            panelModel: personPage.host.createPanel("connections", personPage, "person", personPage.pageModel.personId) as ConnectionsPanelModel
            theme: personPage.theme
        }
    }
}
