import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The card of statistics, settings and editor screens: surface, 1 px divider, radius 12.
Rectangle {
    id: root

    required property WindowTheme theme
    // Reading a palette colour re-evaluates the decoration when the theme turns light or dark.
    readonly property var decoration: root.theme.surface, WidgetStyle.cardDecoration(root.theme)

    color: root.decoration.fill
    radius: root.decoration.radius
    border.width: root.decoration.borderWidth
    border.color: root.decoration.borderColor
}
