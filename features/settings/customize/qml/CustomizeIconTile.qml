import QtQuick
import Quellory.Ui.Theme

// A 40 x 40 tile, rounded 10, with the icon at 20: ink when active, muted when not.
Rectangle {
    id: root

    required property WindowTheme theme
    property string icon
    property bool active: true

    width: 40
    height: 40
    radius: 10
    color: root.theme.subtleTint

    Text {
        anchors.centerIn: parent
        text: root.icon
        textFormat: Text.PlainText
        font.family: root.theme.iconFontFamily
        font.pixelSize: 20
        color: root.active ? root.theme.ink : root.theme.inkMuted
    }
}
