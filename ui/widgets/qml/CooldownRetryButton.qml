import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// "Try again" that stays disabled for the cooldown (milliseconds; none below 1). The wait starts
// when shown and restarts when the cooldown changes. The compact form is the icon alone, with the
// label as its tooltip.
Item {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    property int cooldownMs: 0
    property bool compact: false
    readonly property bool coolingDown: retryState.coolingDown
    readonly property bool hovered: mouse.containsMouse

    signal retry()

    objectName: "cooldownRetryButton"
    enabled: !retryState.coolingDown
    opacity: enabled ? 1 : 0.5
    implicitWidth: Math.max(content.implicitWidth + (root.compact ? 0 : 12), root.compact ? 28 : 0)
    implicitHeight: Math.max(content.implicitHeight + (root.compact ? 0 : 12), root.compact ? 28 : 0)
    activeFocusOnTab: enabled
    Accessible.role: Accessible.Button
    Accessible.name: root.compact ? retryState.tooltip : retryState.label
    Accessible.onPressAction: retryState.press()
    Component.onCompleted: retryState.shown = true
    Component.onDestruction: retryState.shown = false
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            retryState.press()
            event.accepted = true
        }
    }

    CooldownRetryController {
        id: retryState

        cooldownMs: root.cooldownMs
        onRetry: root.retry()
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.hovered && root.enabled ? Qt.alpha(root.theme.ink, 0.06) : "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: root.theme.accent
    }

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(0xE514)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 16
            color: root.theme.ink
        }
        Text {
            objectName: "retryLabel"
            visible: !root.compact
            anchors.verticalCenter: parent.verticalCenter
            text: retryState.label
            textFormat: Text.PlainText
            font: root.fonts.labelLarge
            color: root.theme.ink
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: retryState.press()
    }

    ToolTip.visible: root.compact && root.hovered
    ToolTip.text: retryState.tooltip
}
