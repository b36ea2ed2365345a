import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A tag as a rounded chip: tinted with the tag's colour at 15 % (the neutral fill without one), a
// 6-unit dot in that colour when it has one, the name and, when removable, a small close button
// that asks for the tag's removal; read aloud as "Tag: " and the name. The compact form has smaller
// insets and corners.
Rectangle {
    id: chip

    required property WindowTheme theme
    required property string name
    // "#RRGGBB", or empty for none.
    property string tagColor
    property bool compact: false
    property bool removable: false

    readonly property bool hasColor: chip.tagColor.length > 0

    signal removeRequested

    implicitHeight: chip.compact ? 20 : 24
    implicitWidth: content.implicitWidth + (chip.compact ? 12 : 16)
    radius: chip.compact ? 6 : 12
    color: chip.hasColor ? Qt.alpha(chip.tagColor, 0.15) : chip.theme.surfaceSunken
    Accessible.role: Accessible.StaticText
    Accessible.name: "Tag: " + chip.name

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            visible: chip.hasColor
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: chip.hasColor ? chip.tagColor : "transparent"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.name
            textFormat: Text.PlainText
            color: chip.theme.ink
            font: chip.theme.textFont(chip.compact ? "micro" : "caption")
        }
        Text {
            objectName: "tagChipRemove"
            visible: chip.removable
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.close
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: chip.compact ? 12 : 14
            color: chip.theme.inkSecondary
            Accessible.role: Accessible.Button
            Accessible.name: "Remove " + chip.name

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                enabled: chip.removable
                cursorShape: Qt.PointingHandCursor
                onClicked: chip.removeRequested()
            }
        }
    }
}
