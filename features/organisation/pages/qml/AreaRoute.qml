import QtQuick
import Quellory.Organisation.Pages
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// An area's page as the window shows it at "/areas/<id>".
Item {
    id: areaPage

    required property WindowTheme theme
    required property PageHost host
    readonly property AreaScreenModel screenModel: areaPage.host.createModel(areaPage) as AreaScreenModel

    objectName: "areaPage"

    AreaScreen {
        anchors.fill: parent
        screen: areaPage.screenModel
        theme: areaPage.theme
    }
}
