pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell

// The "Favorites" section: nothing at all without favourites, else one row per favourite.
SidebarSection {
    id: favorites

    required property var rows
    property bool removable: false

    signal opened(string route)
    signal removeRequested(string type, string entityId)
    // A row's secondary click or long press: its menu at the pointer (window coordinates).
    signal menuRequested(string type, string entityId, rect anchor)

    objectName: "favoritesSection"
    title: "Favorites"
    visible: rows.length > 0

    Repeater {
        model: favorites.rows

        delegate: SidebarFavoriteRow {
            required property var modelData

            width: favorites.width
            entry: modelData
            theme: favorites.theme
            removable: favorites.removable
            onTapped: favorites.opened(modelData.route)
            onRemoveRequested: favorites.removeRequested(modelData.type, modelData.entityId)
            onContextRequested: pointer => {
                const at = mapToItem(null, pointer.x, pointer.y);
                favorites.menuRequested(modelData.type, modelData.entityId, Qt.rect(at.x, at.y, 0, 0));
            }
        }
    }
}
