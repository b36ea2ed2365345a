import QtQuick
import Quellory.People
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The organisations list as the window shows it at "/organizations".
Item {
    id: organizationsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property OrganizationListModel screenModel: organizationsPage.host.createModel(organizationsPage) as OrganizationListModel

    objectName: "organizationsPage"

    OrganizationListScreen {
        anchors.fill: parent
        screen: organizationsPage.screenModel
        theme: organizationsPage.theme
        sidebarCollapsed: organizationsPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: organizationsPage.host.shell?.showQuickFind()
        onMenuRequested: organizationsPage.host.shell?.openDrawer()
    }
}
