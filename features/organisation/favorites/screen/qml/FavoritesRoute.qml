import QtQuick
import Quellory.Favorites.Screen
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The favourites page as the window shows it at "/favorites", with the shell's search and drawer.
Item {
    id: favoritesPage

    required property WindowTheme theme
    required property PageHost host
    readonly property FavoritesScreenModel screenModel: favoritesPage.host.createModel(favoritesPage) as FavoritesScreenModel

    objectName: "favoritesPage"

    FavoritesScreen {
        anchors.fill: parent
        screen: favoritesPage.screenModel
        theme: favoritesPage.theme
        sidebarCollapsed: favoritesPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: favoritesPage.host.shell?.showQuickFind()
        onMenuRequested: favoritesPage.host.shell?.openDrawer()
    }
}
