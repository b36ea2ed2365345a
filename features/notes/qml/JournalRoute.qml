import QtQuick
import Quellory.Notes
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The journal as the window shows it.
Item {
    id: journalPage

    required property WindowTheme theme
    required property PageHost host
    readonly property JournalScreenModel screenModel: journalPage.host.createModel(journalPage) as JournalScreenModel

    objectName: "journalPage"

    JournalScreen {
        anchors.fill: parent
        journal: journalPage.screenModel
        theme: journalPage.theme
        sidebarCollapsed: journalPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: journalPage.host.shell?.showQuickFind()
        onMenuRequested: journalPage.host.shell?.openDrawer()
    }
}
