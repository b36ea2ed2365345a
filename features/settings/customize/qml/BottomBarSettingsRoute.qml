import QtQuick
import Quellory.Settings.Customize
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The bottom-bar settings page as the window shows it at "/settings/bottom-bar".
Item {
    id: bottomBarSettingsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property BottomBarSettingsModel screenModel: bottomBarSettingsPage.host.createModel(bottomBarSettingsPage) as BottomBarSettingsModel

    objectName: "bottomBarSettingsPage"

    BottomBarSettingsPage {
        anchors.fill: parent
        model: bottomBarSettingsPage.screenModel
        theme: bottomBarSettingsPage.theme
    }
}
