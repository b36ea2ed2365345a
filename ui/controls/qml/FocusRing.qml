import QtQuick
import Quellory.Ui.Widgets

// The keyboard focus ring of a control: 2 px in the accent colour over its whole box.
Rectangle {
    required property WindowTheme theme
    property bool shown: false

    anchors.fill: parent
    visible: shown
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: theme.accent
}
