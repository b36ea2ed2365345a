import QtQuick
import Quellory.Settings.Help
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// One help guide as the window shows it at "/settings/help/<slug>".
Item {
    id: helpGuidePage

    required property WindowTheme theme
    required property PageHost host
    readonly property HelpGuideModel screenModel: helpGuidePage.host.createModel(helpGuidePage) as HelpGuideModel

    objectName: "helpGuidePage"

    HelpGuidePage {
        anchors.fill: parent
        model: helpGuidePage.screenModel
        theme: helpGuidePage.theme
    }
}
