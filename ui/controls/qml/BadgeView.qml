import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A small badge: an icon and a label on a tint of the badge's colour.
Item {
    id: badge

    required property WindowTheme theme
    property string label
    property color color: badge.theme.accent
    // The icon's text in `iconFamily`; none leaves the label alone.
    property string icon
    property string iconFamily: ControlIcons.family
    property color textColor: badge.color

    implicitWidth: content.implicitWidth + 12
    implicitHeight: content.implicitHeight + 4
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: badge.label

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.alpha(badge.color, 0.14)
    }
    Row {
        id: content

        anchors.centerIn: parent
        spacing: 4

        Text {
            visible: badge.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: badge.icon
            textFormat: Text.PlainText
            font.family: badge.iconFamily
            font.pixelSize: 12
            color: badge.textColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.label
            textFormat: Text.PlainText
            color: badge.textColor
            font: badge.theme.textFont("labelSmall")
        }
    }
}
