import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// Manage Looking Back as the window shows it at "/memories/manage".
Item {
    id: memoriesManagePage

    required property WindowTheme theme
    required property PageHost host
    readonly property MemoriesManageModel pageModel: memoriesManagePage.host.createModel(memoriesManagePage) as MemoriesManageModel

    objectName: "memoriesManagePage"

    MemoriesManageScreen {
        anchors.fill: parent
        page: memoriesManagePage.pageModel
        theme: memoriesManagePage.theme
    }
}
