import QtQuick
import Quellory.Goals
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The goals screen as the window shows it at "/goals".
Item {
    id: goalsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property GoalsScreenModel screenModel: goalsPage.host.createModel(goalsPage) as GoalsScreenModel

    objectName: "goalsPage"

    GoalsScreen {
        anchors.fill: parent
        screen: goalsPage.screenModel
        theme: goalsPage.theme
        sidebarCollapsed: goalsPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: goalsPage.host.shell?.showQuickFind()
        onMenuRequested: goalsPage.host.shell?.openDrawer()
    }
}
