import QtQuick
import Quellory.Settings.Archived
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The trash ("/settings/trash") and the archived items of one kind ("/settings/archived-projects",
// …) as the window shows them; the page is named after its view ("trashPage",
// "archivedProjectsPage", …).
Item {
    id: archivedPage

    required property WindowTheme theme
    required property PageHost host
    readonly property ArchivedPageViewModel screenModel: archivedPage.host.createModel(archivedPage) as ArchivedPageViewModel

    // "/settings/archived-projects" -> "archivedProjectsPage".
    objectName: {
        const words = archivedPage.host.location.split("?")[0].split("/").pop().split("-")
        return words.map((word, index) => index === 0 ? word : word.charAt(0).toUpperCase() + word.slice(1)).join("") + "Page"
    }

    ArchivedItemsScreen {
        anchors.fill: parent
        screen: archivedPage.screenModel
        theme: archivedPage.theme
    }
}
