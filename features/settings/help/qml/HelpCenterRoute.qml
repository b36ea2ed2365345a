import QtQuick
import Quellory.Settings.Help
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The help center as the window shows it at "/settings/help".
Item {
    id: helpCenterPage

    required property WindowTheme theme
    required property PageHost host
    readonly property HelpCenterModel screenModel: helpCenterPage.host.createModel(helpCenterPage) as HelpCenterModel

    objectName: "helpCenterPage"

    HelpCenterPage {
        anchors.fill: parent
        model: helpCenterPage.screenModel
        theme: helpCenterPage.theme
    }
}
