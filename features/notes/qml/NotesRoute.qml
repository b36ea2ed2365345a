import QtQuick
import Quellory.Notes
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The notes screen as the window shows it at "/notes".
Item {
    id: notesPage

    required property WindowTheme theme
    required property PageHost host
    readonly property NotesScreenModel screenModel: notesPage.host.createModel(notesPage) as NotesScreenModel

    objectName: "notesPage"

    NotesScreen {
        anchors.fill: parent
        screen: notesPage.screenModel
        theme: notesPage.theme
        sidebarCollapsed: notesPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: notesPage.host.shell?.showQuickFind()
        onMenuRequested: notesPage.host.shell?.openDrawer()
    }
}
