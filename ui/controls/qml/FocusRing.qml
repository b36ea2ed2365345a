import QtQuick
import Quellory.Ui.Widgets

// The keyboard focus ring of a control: 2 px in the accent colour over its whole box, or `outset`
// outside it for a control filled with the accent, where a ring on the fill would not show.
Rectangle {
    id: ring

    required property WindowTheme theme
    property bool shown: false
    property real outset: 0

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -ring.outset
    visible: shown
    radius: 8 + ring.outset
    color: "transparent"
    border.width: 2
    border.color: theme.accent
}
