import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Theme

// "Continue with Apple" / "Continue with Google": a full-width outlined button, white with black
// content in the light theme and black with white content in the dark one.
Button {
    id: button

    required property WindowTheme theme
    // "apple" or "google"
    required property string provider
    property bool busy: false
    // Set when both providers show: the label box is as wide as the longer label.
    property string otherLabel: ""

    // ProviderSectionModel.buttonColors for this provider and theme.
    required property var colors
    readonly property color contentColor: colors.content

    enabled: !busy
    implicitHeight: 40
    leftPadding: 5
    rightPadding: 5
    topPadding: 0
    bottomPadding: 0

    contentItem: Row {
        Item {
            width: 26.77
            height: 38

            BusyIndicator {
                objectName: "progressRing"
                anchors.centerIn: parent
                visible: button.busy
                running: button.busy
                width: 16
                height: 16
            }

            // The provider's mark, drawn: the logo pictures are not part of this build.
            Text {
                anchors.centerIn: parent
                visible: !button.busy
                text: button.provider === "google" ? "G" : "\u25CF"
                textFormat: Text.PlainText
                color: button.colors.mark
                font.pixelSize: button.provider === "google" ? 18 : 16
                font.bold: true
            }
        }

        Item {
            width: button.availableWidth - 26.77 - 13.39
            height: 38

            Text {
                anchors.centerIn: parent
                text: button.text
                textFormat: Text.PlainText
                color: button.contentColor
                opacity: button.enabled || button.busy ? 1 : 0.5
                font: button.theme.textFont("labelLarge")
            }
        }

        Item {
            width: 13.39
            height: 38
        }
    }

    background: Rectangle {
        radius: 6
        color: button.colors.background
        border.width: 1
        border.color: button.colors.border
    }
}
