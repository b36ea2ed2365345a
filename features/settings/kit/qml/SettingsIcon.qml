import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// A row's icon: a glyph of the theme's icon font, by its name ("chevron_right").
Text {
    required property WindowTheme theme
    property string icon: ""
    property real size: 20

    visible: icon.length > 0
    text: SettingsKit.icon(icon)
    textFormat: Text.PlainText
    font.family: theme.iconFontFamily
    font.pixelSize: size
    color: theme.inkSecondary
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
