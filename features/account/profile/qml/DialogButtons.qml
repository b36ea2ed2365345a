import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The account dialogs' actions: an optional text button ("Cancel") and the filled primary button,
// which shows a spinner in place of its label while `busy`.
Row {
    id: root

    required property WindowTheme theme
    property string cancelLabel: "Cancel"
    property string primaryLabel: ""
    property string primaryName: "dialogPrimary"
    property bool busy: false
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
    ThemedButton {
        objectName: root.primaryName
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        kind: "filled"
        busy: root.busy
        focus: root.primaryFocus
        // Reached by Tab; a click acts without taking the keys from the field being filled.
        focusPolicy: Qt.TabFocus
        text: root.primaryLabel
        implicitWidth: Math.max(implicitContentWidth + leftPadding + rightPadding, 96)
        onClicked: root.primary()
    }
}
