import QtQuick
import Quellory.Connections
import Quellory.Habits.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// One habit's page as the window shows it at "/habits/<id>", its connections at the end.
Item {
    id: habitDetailPage

    required property WindowTheme theme
    required property PageHost host
    readonly property HabitDetailModel pageModel: habitDetailPage.host.createModel(habitDetailPage) as HabitDetailModel

    objectName: "habitDetailPage"

    HabitDetailPage {
        anchors.fill: parent
        page: habitDetailPage.pageModel
        theme: habitDetailPage.theme
        connections: ConnectionsPanel {
            model: habitDetailPage.host.createPanel("connections", habitDetailPage, "habit", habitDetailPage.pageModel.habitId) as ConnectionsPanelModel
            theme: habitDetailPage.theme
        }
    }
}
