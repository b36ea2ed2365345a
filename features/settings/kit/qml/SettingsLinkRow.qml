import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A row that leads somewhere: icon, label with its optional subtitle, the optional trailing mark
// (any item, 8 before the chevron), then a right-pointing chevron. At least 48 high; it highlights
// on hover and press and the whole row is the tap target.
Item {
    id: root

    required property WindowTheme theme
    property string icon: ""
    property string label: ""
    property string subtitle: ""
    default property alias trailing: mark.data

    signal tapped()

    implicitHeight: Math.max(48, body.implicitHeight + 16)
    width: parent ? parent.width : implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Link
    Accessible.name: root.label
    activeFocusOnTab: root.enabled
    Accessible.onPressAction: root.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.tapped()
            event.accepted = true
        }
    }
    // A row whose action is not there yet is shown disabled: dimmed, and taps do nothing.
    opacity: root.enabled ? 1 : 0.45

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: -8
        anchors.rightMargin: -8
        radius: 8
        color: mouse.pressed ? root.theme.pressedOverlay : root.theme.hoverOverlay
        opacity: mouse.pressed || mouse.containsMouse ? 1 : 0
    }
    SettingsIcon {
        id: leadIcon
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? 24 : 0
        theme: root.theme
        icon: root.icon
    }
    SettingsTitleBlock {
        id: body
        objectName: "settingsLinkLabel"
        anchors.left: leadIcon.right
        anchors.leftMargin: leadIcon.visible ? 12 : 0
        anchors.right: mark.left
        anchors.rightMargin: mark.width > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        title: root.label
        subtitle: root.subtitle
    }
    Item {
        id: mark
        anchors.right: chevron.left
        anchors.rightMargin: width > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
    SettingsIcon {
        id: chevron
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        icon: "chevron_right"
        color: root.theme.inkTertiary
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.leftMargin: -8
        anchors.rightMargin: -8
        visible: root.activeFocus
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
    MouseArea {
        id: mouse
        objectName: "settingsLinkTarget"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
