import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A rounded card with a title and subtitle, tappable as a whole; with a switch value, a switch
// follows the text and flipping it is the same tap (the new value is not passed). Inset 20 left
// and right of its parent.
CardBox {
    id: root

    property string title: ""
    property string subtitle: ""
    // Undefined: no switch.
    property var switchValue: undefined
    readonly property bool hasSwitch: root.switchValue !== undefined && root.switchValue !== null

    signal tapped()

    x: 20
    width: parent ? parent.width - 40 : implicitWidth
    implicitHeight: Math.max(56, text.implicitHeight + 24)
    height: implicitHeight
    Accessible.role: root.hasSwitch ? Accessible.CheckBox : Accessible.Button
    Accessible.name: root.title
    Accessible.checked: root.hasSwitch && root.switchValue === true

    SettingsTitleBlock {
        id: text
        objectName: "settingsSwitchCardText"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: root.hasSwitch ? track.left : parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        title: root.title
        subtitle: root.subtitle
    }
    Rectangle {
        id: track
        objectName: "settingsSwitchCardSwitch"
        visible: root.hasSwitch
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 20
        radius: 10
        color: root.switchValue === true ? root.theme.accent : root.theme.divider

        Rectangle {
            width: 16
            height: 16
            radius: 8
            y: 2
            x: root.switchValue === true ? parent.width - width - 2 : 2
            color: root.theme.surface
        }
    }
    MouseArea {
        objectName: "settingsSwitchCardTarget"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
