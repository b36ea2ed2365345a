import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// The settings switch itself: a track in the accent colour while on, the knob at its end.
Rectangle {
    id: root

    required property WindowTheme theme
    property bool on: false

    width: 36
    height: 20
    radius: 10
    color: root.on ? root.theme.accent : root.theme.divider

    Rectangle {
        width: 16
        height: 16
        radius: 8
        y: 2
        x: root.on ? parent.width - width - 2 : 2
        color: root.theme.surface
    }
}
