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
    activeFocusOnTab: root.enabled
    Accessible.checkable: root.hasSwitch
    Accessible.onPressAction: root.tapped()
    Accessible.onToggleAction: if (root.hasSwitch) root.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.tapped()
            event.accepted = true
        }
    }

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
    SettingsSwitchTrack {
        id: track
        objectName: "settingsSwitchCardSwitch"
        visible: root.hasSwitch
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        on: root.switchValue === true
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.leftMargin: 0
        anchors.rightMargin: 0
        visible: root.activeFocus
        radius: 12
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
    MouseArea {
        objectName: "settingsSwitchCardTarget"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
