import QtQuick
import QtQuick.Controls
import Quellory.Tasks.Row

// "Try again" that stays disabled for the cooldown (milliseconds; none below 1). The wait starts when
// shown and restarts when the cooldown changes.
Pressable {
    id: root

    property int cooldownMs: 0
    property bool iconOnly: false
    readonly property bool coolingDown: retryState.coolingDown

    signal retry()

    objectName: "cooldownRetryButton"
    enabled: !retryState.coolingDown
    label: root.iconOnly ? retryState.tooltip : retryState.label
    tooltip: root.iconOnly ? retryState.tooltip : ""
    borderRadius: 8
    minSize: root.iconOnly ? 28 : 0
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)
    opacity: enabled ? 1 : 0.5
    onActivated: retryState.press()
    Component.onCompleted: retryState.shown = true
    Component.onDestruction: retryState.shown = false

    CooldownRetryController {
        id: retryState

        cooldownMs: root.cooldownMs
        onRetry: root.retry()
    }

    Row {
        spacing: 6
        padding: root.iconOnly ? 0 : 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: RowIcons.refresh
            textFormat: Text.PlainText
            font.family: RowIcons.family
            font.pixelSize: 16
            color: root.theme.ink
        }

        Text {
            objectName: "retryLabel"
            visible: !root.iconOnly
            anchors.verticalCenter: parent.verticalCenter
            text: retryState.label
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: root.theme.ink
        }
    }

    ToolTip.visible: root.iconOnly && root.hovered
    ToolTip.text: retryState.tooltip
}
