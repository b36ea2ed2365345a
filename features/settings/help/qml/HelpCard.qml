import QtQuick
import Quellory.Ui.Theme

// A card of the help pages: the surface colour with a 1 px divider and radius 12, following the
// window's theme as it changes.
Rectangle {
    required property WindowTheme theme

    color: theme.surface
    radius: 12
    border.width: 1
    border.color: theme.divider
}
