import QtQuick
import Quellory.Statistics.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The statistics page as the window shows it at "/statistics".
Item {
    id: statisticsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property StatisticsScreenModel screenModel: statisticsPage.host.createModel(statisticsPage) as StatisticsScreenModel

    objectName: "statisticsPage"

    StatisticsScreen {
        anchors.fill: parent
        screen: statisticsPage.screenModel
        theme: statisticsPage.theme
        sidebarCollapsed: statisticsPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: statisticsPage.host.shell?.showQuickFind()
        onMenuRequested: statisticsPage.host.shell?.openDrawer()
    }
}
