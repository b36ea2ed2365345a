import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The composer's submit: terracotta while it can submit, a faint fill and muted label otherwise; a
// spinner replaces the label while the create runs.
Pressable {
    id: button

    // The theme's filled-button look, shared with every filled button.
    readonly property var filledStyle: button.theme.filledButton

    property bool canSubmit: false
    property bool busy: false
    property string text

    readonly property bool live: button.canSubmit && !button.busy

    objectName: "composerSubmit"
    enabled: button.live
    label: button.text
    borderRadius: 6
    focusRingOutset: 3
    implicitWidth: Math.max(caption.implicitWidth, 16) + 28
    implicitHeight: 34

    Rectangle {
        width: button.width
        height: button.height
        radius: 6
        color: button.live ? button.filledStyle.background : Qt.alpha(button.theme.ink, 0.05)
    }
    Text {
        id: caption

        x: (button.width - width) / 2
        y: (button.height - height) / 2
        visible: !button.busy
        text: button.text
        textFormat: Text.PlainText
        font: button.theme.textFont("labelLarge", { weight: Font.Bold, letterSpacing: 0.1 })
        color: button.live ? button.theme.onFill : button.theme.inkMuted
    }
    AppSpinner {
        x: (button.width - width) / 2
        y: (button.height - height) / 2
        visible: button.busy
        theme: button.theme
        size: 16
        color: button.theme.onFill
    }
}
