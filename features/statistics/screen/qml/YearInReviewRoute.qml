import QtQuick
import Quellory.Statistics.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The year in review as the window shows it at "/analytics/yearly".
Item {
    id: yearPage

    required property WindowTheme theme
    required property PageHost host
    readonly property YearInReviewScreenModel screenModel: yearPage.host.createModel(yearPage) as YearInReviewScreenModel

    objectName: "yearInReviewPage"

    YearInReviewScreen {
        anchors.fill: parent
        screen: yearPage.screenModel
        theme: yearPage.theme
        sidebarCollapsed: yearPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: yearPage.host.shell?.showQuickFind()
        onMenuRequested: yearPage.host.shell?.openDrawer()
    }
}
