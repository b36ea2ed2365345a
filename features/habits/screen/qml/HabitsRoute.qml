import QtQuick
import Quellory.Habits.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The habits page as the window shows it at "/habits".
Item {
    id: habitsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property HabitsScreenModel screenModel: habitsPage.host.createModel(habitsPage) as HabitsScreenModel

    objectName: "habitsPage"

    HabitsScreen {
        anchors.fill: parent
        screen: habitsPage.screenModel
        theme: habitsPage.theme
        sidebarCollapsed: habitsPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: habitsPage.host.shell?.showQuickFind()
        onMenuRequested: habitsPage.host.shell?.openDrawer()
    }
}
