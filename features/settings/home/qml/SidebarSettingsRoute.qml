import QtQuick
import Quellory.Settings.Home
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The "Customize sidebar" page as the window shows it at "/settings/sidebar".
Item {
    id: sidebarSettingsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property SidebarSettingsModel screenModel: sidebarSettingsPage.host.createModel(sidebarSettingsPage) as SidebarSettingsModel

    objectName: "sidebarSettingsPage"

    SidebarSettingsPage {
        anchors.fill: parent
        model: sidebarSettingsPage.screenModel
        theme: sidebarSettingsPage.theme
    }
}
