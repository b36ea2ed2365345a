import QtQuick
import Quellory.Import
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The import page of a source as the window shows it at "/settings/import/<source>".
Item {
    id: importPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ImportScreenModel screenModel: importPage.host.createModel(importPage) as ImportScreenModel

    objectName: "importPage"

    ImportScreen {
        anchors.fill: parent
        screen: importPage.screenModel
        theme: importPage.theme
    }
}
