import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A row that does something at once: icon and label in one colour (the danger colour when
// destructive, the muted ink otherwise), no chevron, at least 48 high, tappable as a whole.
Item {
    id: root

    required property WindowTheme theme
    property string icon: ""
    property string label: ""
    property bool destructive: false
    readonly property color tint: root.destructive ? root.theme.error : root.theme.inkSecondary

    signal tapped()

    implicitHeight: Math.max(48, caption.implicitHeight + 16)
    width: parent ? parent.width : implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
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
        color: root.tint
    }
    Text {
        id: caption
        objectName: "settingsActionLabel"
        anchors.left: leadIcon.right
        anchors.leftMargin: leadIcon.visible ? 12 : 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("rowTitle")
        color: root.tint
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
        objectName: "settingsActionTarget"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
