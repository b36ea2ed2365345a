import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The account dialogs' actions: an optional text button ("Cancel") and the filled primary button,
// which shows a small white spinner in place of its label while `busy`.
Row {
    id: root

    required property WindowTheme theme
    property string cancelLabel: "Cancel"
    property string primaryLabel: ""
    property string primaryName: "dialogPrimary"
    property bool busy: false
    property bool destructive: false
    // The primary button has the keys when the dialog opens.
    property bool primaryFocus: false

    signal cancel()
    signal primary()

    spacing: 8

    DialogTextButton {
        objectName: "dialogCancel"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.cancelLabel.length > 0
        theme: root.theme
        text: root.cancelLabel
        enabled: !root.busy
        onClicked: root.cancel()
    }
    Rectangle {
        id: primaryButton
        objectName: root.primaryName
        enabled: !root.busy
        focus: root.primaryFocus
        width: Math.max(label.implicitWidth + 32, 96)
        height: 36
        radius: 8
        color: root.destructive ? root.theme.error : root.theme.primary
        opacity: primaryButton.enabled || root.busy ? (pressArea.pressed ? 0.85 : 1) : 0.5
        activeFocusOnTab: primaryButton.enabled
        Accessible.role: Accessible.Button
        Accessible.name: root.primaryLabel
        Accessible.onPressAction: if (primaryButton.enabled) root.primary()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                if (primaryButton.enabled)
                    root.primary()
                event.accepted = true
            }
        }

        Text {
            id: label
            anchors.centerIn: parent
            visible: !root.busy
            text: root.primaryLabel
            textFormat: Text.PlainText
            font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
            color: root.theme.onFill
        }
        AppSpinner {
            anchors.centerIn: parent
            visible: root.busy
            theme: root.theme
            size: 20
            color: "white"
        }
        FocusRing {
            theme: root.theme
            shown: primaryButton.activeFocus
            outset: 3
        }
        MouseArea {
            id: pressArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.primary()
        }
    }
}
