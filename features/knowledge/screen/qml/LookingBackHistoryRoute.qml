import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The Looking Back history as the window shows it at "/memories".
Item {
    id: memoriesPage

    required property WindowTheme theme
    required property PageHost host
    readonly property LookingBackHistoryModel pageModel: memoriesPage.host.createModel(memoriesPage) as LookingBackHistoryModel

    objectName: "memoriesPage"

    LookingBackHistoryScreen {
        anchors.fill: parent
        page: memoriesPage.pageModel
        theme: memoriesPage.theme
        sidebarCollapsed: memoriesPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: memoriesPage.host.shell?.showQuickFind()
        onMenuRequested: memoriesPage.host.shell?.openDrawer()
    }
}
