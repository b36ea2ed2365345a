pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Over the main window, outside the assistant panel: the floating button that opens and closes it,
// with the count of knowledge changes waiting for review, and, while the panel is closed, the notice
// of a reply that waits for the user's answer, answerable where it is.
Item {
    id: layer

    // The theme's filled-button look, shared with every filled button.
    readonly property var filledStyle: layer.theme.filledButton

    required property WindowTheme theme
    required property AssistantFloatModel model
    // Narrower than 600 px: no button, and the notice spans the width above the bottom bar.
    property bool compact: false
    property bool focusMode: false
    property real bottomInset: 0
    // The width of the side panels docked at the right, which the button and the notice stay clear of.
    property real rightInset: 0

    Pressable {
        id: button

        objectName: "aiAssistantButton"
        visible: layer.model.available && !layer.compact && !layer.focusMode
        anchors.right: parent.right
        anchors.rightMargin: 24 + layer.rightInset
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: buttonRow.width + 28
        height: 48
        theme: layer.theme
        borderRadius: 24
        focusRingOutset: 3
        label: layer.model.buttonLabel
        tooltip: layer.model.tooltip
        onActivated: layer.model.toggle()

        readonly property bool showsLabel: button.hovered && !layer.model.panelOpen
        readonly property bool pulsing: layer.model.pulses && !layer.theme.reducedMotion

        SequentialAnimation on scale {
            running: button.pulsing
            loops: Animation.Infinite
            onRunningChanged: if (!running) button.scale = 1
            NumberAnimation { from: 1; to: 1.08; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1.08; to: 1; duration: 700; easing.type: Easing.InOutQuad }
        }

        Rectangle {
            width: button.width
            height: button.height
            radius: 24
            color: layer.filledStyle.background

            Row {
                id: buttonRow

                anchors.centerIn: parent
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: layer.model.panelOpen ? "\ue5cd" : "\ue65f"
                    textFormat: Text.PlainText
                    font.family: ControlIcons.family
                    font.pixelSize: 22
                    color: layer.theme.onFill
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: button.showsLabel
                    text: "Ask Quellory"
                    textFormat: Text.PlainText
                    font: layer.theme.textFont("labelLarge", { weight: Font.Medium })
                    color: layer.theme.onFill
                }
            }
            Rectangle {
                objectName: "aiAssistantBadge"
                visible: layer.model.pendingReviews > 0
                x: parent.width - width + 4
                y: -4
                width: Math.max(18, badgeText.implicitWidth + 8)
                height: 18
                radius: 9
                color: layer.theme.ink

                Text {
                    id: badgeText

                    anchors.centerIn: parent
                    text: layer.model.pendingReviews
                    textFormat: Text.PlainText
                    font: layer.theme.textFont("micro", { weight: Font.Bold })
                    color: layer.theme.background
                }
            }
        }
    }

    // The notice's shadow, 4 px down.
    Rectangle {
        visible: notice.visible
        x: notice.x
        y: notice.y + 4
        width: notice.width
        height: notice.height
        radius: notice.radius
        color: Qt.alpha(layer.theme.shadowTint, 0.22)
    }

    Rectangle {
        id: notice

        objectName: "pendingApprovalNotice"
        visible: layer.model.noticeShown
        width: layer.compact ? layer.width - 32 : Math.min(380, layer.width - 48 - layer.rightInset)
        x: layer.compact ? 16 : layer.width - width - 24 - layer.rightInset
        y: layer.height - height - (layer.compact ? layer.bottomInset + 56 + 12 : 84)
        height: noticeColumn.implicitHeight + 16
        radius: 16
        color: layer.theme.surface
        border.width: 1
        border.color: layer.theme.divider
        Accessible.role: Accessible.Grouping
        Accessible.name: "Quellory needs your answer"

        Behavior on height {
            enabled: !layer.theme.reducedMotion

            NumberAnimation { duration: 200 }
        }

        Column {
            id: noticeColumn

            x: 12
            y: 4
            width: parent.width - 24
            spacing: 4

            Item {
                width: parent.width
                height: Math.max(36, openChat.implicitHeight)

                Text {
                    objectName: "pendingApprovalNoticeTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - openChat.width - 8
                    text: "Quellory needs your answer"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: layer.theme.textFont("micro", { weight: Font.Bold })
                    color: layer.theme.inkTertiary
                }
                ThemedButton {
                    id: openChat

                    objectName: "pendingApprovalOpenChat"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    theme: layer.theme
                    kind: "text"
                    text: "Open chat"
                    onClicked: layer.model.openChat()
                }
            }
            ApprovalPromptCard {
                visible: notice.visible
                width: parent.width
                theme: layer.theme
                prompt: layer.model.approval as ApprovalPromptModel
            }
        }
    }
}
