import QtQuick
import Quellory.Settings.Customize
import Quellory.Settings.Home
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The quick-add settings page as the window shows it at "/settings/quick-add", with the title-parsing block.
Item {
    id: quickAddSettingsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property QuickAddSettingsModel screenModel: quickAddSettingsPage.host.createModel(quickAddSettingsPage) as QuickAddSettingsModel

    objectName: "quickAddSettingsPage"

    QuickAddSettingsPage {
        anchors.fill: parent
        model: quickAddSettingsPage.screenModel
        titleParsing: quickAddSettingsPage.host.createPanel("titleParsingSettings", quickAddSettingsPage, "", "") as TitleParsingSettingsModel
        theme: quickAddSettingsPage.theme
    }
}
