import QtQuick
import Quellory.Connections
import Quellory.Goals
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// One goal's page as the window shows it at "/goals/<id>", with the goal's connections.
Item {
    id: goalPage

    required property WindowTheme theme
    required property PageHost host
    readonly property GoalDetailModel pageModel: goalPage.host.createModel(goalPage) as GoalDetailModel

    objectName: "goalDetailPage"

    GoalDetailPage {
        anchors.fill: parent
        page: goalPage.pageModel
        theme: goalPage.theme
        connections: ItemConnectionsSection {
            model: goalPage.host.createPanel("connectionsSection", goalPage, "goal", goalPage.pageModel.goalId) as ItemConnectionsSectionModel
            panelModel: goalPage.host.createPanel("connections", goalPage, "goal", goalPage.pageModel.goalId) as ConnectionsPanelModel
            theme: goalPage.theme
        }
    }
}
