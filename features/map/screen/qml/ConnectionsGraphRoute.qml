import QtQuick
import Quellory.Map.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The connections map as the window shows it at "/graph".
Item {
    id: connectionsGraphPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ConnectionsGraphScreenModel screenModel: connectionsGraphPage.host.createModel(connectionsGraphPage) as ConnectionsGraphScreenModel

    objectName: "connectionsGraphPage"

    ConnectionsGraphScreen {
        anchors.fill: parent
        screen: connectionsGraphPage.screenModel
        theme: connectionsGraphPage.theme
        sidebarCollapsed: connectionsGraphPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: connectionsGraphPage.host.shell?.showQuickFind()
        onMenuRequested: connectionsGraphPage.host.shell?.openDrawer()
    }
}
