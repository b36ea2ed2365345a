import QtQuick
import Quellory.Ui.Theme

// The compact page header's icons: Search (when offered) and Menu, which opens the drawer.
Row {
    id: root

    required property WindowTheme theme
    property bool showSearch: false

    signal searchRequested
    signal menuRequested

    HeaderGlyphButton {
        objectName: "headerSearchButton"
        visible: root.showSearch
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        glyph: 0xE567
        tooltip: "Search"
        onActivated: root.searchRequested()
    }
    HeaderGlyphButton {
        objectName: "headerMenuButton"
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        glyph: 0xE3DC
        tooltip: "Menu"
        onActivated: root.menuRequested()
    }
}
