import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// A day screen (Today, Tomorrow, Next 7 Days) or a place screen (Inbox, Someday, Completed) as the
// window shows it, with the shell's search and drawer; the page is named after its view.
Item {
    id: dayPage

    required property WindowTheme theme
    required property PageHost host
    readonly property TodayScreenModel screenModel: dayPage.host.createModel(dayPage) as TodayScreenModel

    objectName: dayPage.host.view + "Page"

    TodayScreen {
        anchors.fill: parent
        screen: dayPage.screenModel
        theme: dayPage.theme
        sidebarCollapsed: dayPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: dayPage.host.shell?.showQuickFind()
        onMenuRequested: dayPage.host.shell?.openDrawer()
    }
}
