import QtQuick
import Quellory.Filters.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// A saved filter's page as the window shows it at "/filters/<id>".
Item {
    id: filterPage

    required property WindowTheme theme
    required property PageHost host
    readonly property SavedFilterScreenModel screenModel: filterPage.host.createModel(filterPage) as SavedFilterScreenModel

    objectName: "savedFilterPage"

    SavedFilterScreen {
        anchors.fill: parent
        screen: filterPage.screenModel
        theme: filterPage.theme
    }
}
