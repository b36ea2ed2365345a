import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A text action of the habit page ("Log amount…", "Cancel", the check-ins heading): its label in
// the secondary ink, a hover fill, the focus ring, and Enter or Space to run it.
Pressable {
    id: button

    property string text
    property color textColor: button.theme.inkSecondary

    label: button.text
    borderRadius: 8
    minSize: 36
    hoverColor: Qt.alpha(button.theme.ink, 0.06)
    implicitWidth: caption.implicitWidth + 24
    implicitHeight: Math.max(36, caption.implicitHeight + 12)

    Text {
        id: caption

        text: button.text
        textFormat: Text.PlainText
        color: button.textColor
        font: button.theme.textFont("labelLarge", { weight: Font.Medium })
    }
}
