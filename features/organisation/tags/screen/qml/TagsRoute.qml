import QtQuick
import Quellory.Organisation.Tags
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The tags page as the window shows it at "/tags".
Item {
    id: tagsPage

    required property WindowTheme theme
    required property PageHost host
    readonly property TagsScreenModel screenModel: tagsPage.host.createModel(tagsPage) as TagsScreenModel

    objectName: "tagsPage"

    TagsScreen {
        anchors.fill: parent
        screen: tagsPage.screenModel
        theme: tagsPage.theme
        sidebarCollapsed: tagsPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: tagsPage.host.shell?.showQuickFind()
        onMenuRequested: tagsPage.host.shell?.openDrawer()
    }
}
