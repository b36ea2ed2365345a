import QtQuick
import Quellory.Ui.Controls

// A 44 by 44 icon button: a 30 by 30 box with corners of 8 holding the icon at 16 in the given
// colour, tinted with that colour at 12 % (or `selectedTint`) while selected. Its label is its
// tooltip and what a screen reader says.
Pressable {
    id: button

    // The icon's text in `iconFamily`.
    property string icon
    property string iconFamily: ControlIcons.family
    property color color: button.theme.ink
    property bool selected: false
    property color selectedTint: Qt.alpha(button.color, 0.12)

    width: 44
    height: 44
    borderRadius: 8
    tooltip: button.label

    Rectangle {
        objectName: "iconToggleBox"
        width: 30
        height: 30
        radius: 8
        color: button.selected ? button.selectedTint : "transparent"

        Text {
            anchors.centerIn: parent
            text: button.icon
            textFormat: Text.PlainText
            font.family: button.iconFamily
            font.pixelSize: 16
            color: button.color
        }
    }
}
