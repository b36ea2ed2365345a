import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The filled button of a sign-in form: while its request runs it is disabled and shows a progress
// ring in place of its label.
Button {
    id: button

    required property WindowTheme theme
    property bool busy: false
    property int ringSize: 20

    enabled: !busy
    implicitHeight: 44
    contentItem: Item {
        implicitWidth: 80
        implicitHeight: 20

        Text {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            textFormat: Text.PlainText
            color: button.theme.onFill
            font: button.theme.textFont("labelLarge")
        }

        BusyIndicator {
            objectName: "progressRing"
            anchors.centerIn: parent
            visible: button.busy
            running: button.busy
            width: button.ringSize
            height: button.ringSize
        }
    }
    background: Rectangle {
        radius: 8
        color: button.theme.accent
        opacity: button.busy || button.enabled ? 1 : 0.5

        FocusRing {
            theme: button.theme
            shown: button.visualFocus
            outset: 3
        }
    }
}
