import QtQuick
import Quellory.People
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The people list as the window shows it at "/people".
Item {
    id: peoplePage

    required property WindowTheme theme
    required property PageHost host
    readonly property PeopleListModel screenModel: peoplePage.host.createModel(peoplePage) as PeopleListModel

    objectName: "peoplePage"

    PeopleListScreen {
        anchors.fill: parent
        screen: peoplePage.screenModel
        theme: peoplePage.theme
        sidebarCollapsed: peoplePage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: peoplePage.host.shell?.showQuickFind()
        onMenuRequested: peoplePage.host.shell?.openDrawer()
    }
}
