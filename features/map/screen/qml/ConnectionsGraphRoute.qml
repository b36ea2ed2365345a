import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The Connections page as the window shows it at "/graph".
Item {
    id: connectionsGraphPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ConnectionsPageModel pageModel: connectionsGraphPage.host.createModel(connectionsGraphPage) as ConnectionsPageModel

    objectName: "connectionsGraphPage"

    ConnectionsPage {
        anchors.fill: parent
        focus: true
        pageModel: connectionsGraphPage.pageModel
        theme: connectionsGraphPage.theme
        sidebarCollapsed: connectionsGraphPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: connectionsGraphPage.host.shell?.showQuickFind()
        onMenuRequested: connectionsGraphPage.host.shell?.openDrawer()
    }
}
