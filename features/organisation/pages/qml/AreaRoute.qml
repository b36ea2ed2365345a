import QtQuick
import Quellory.Connections
import Quellory.Organisation.Pages
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// An area's page as the window shows it at "/areas/<id>", with the area's connections.
Item {
    id: areaPage

    required property WindowTheme theme
    required property PageHost host
    readonly property AreaScreenModel screenModel: areaPage.host.createModel(areaPage) as AreaScreenModel

    objectName: "areaPage"

    AreaScreen {
        anchors.fill: parent
        screen: areaPage.screenModel
        theme: areaPage.theme
        connections: ItemConnectionsSection {
            model: areaPage.host.createPanel("connectionsSection", areaPage, "area", areaPage.screenModel.areaId) as ItemConnectionsSectionModel
            panelModel: areaPage.host.createPanel("connections", areaPage, "area", areaPage.screenModel.areaId) as ConnectionsPanelModel
            theme: areaPage.theme
            autoExpand: false
        }
    }
}
