import QtQuick
import Quellory.Ui.Controls

// A button of the goal dialogs: the filled confirm button, or a quiet text button ("destructive"
// tone for Remove).
ThemedButton {
    id: button

    property bool filled: false

    signal activated()

    kind: button.filled ? "filled" : "text"
    tone: "secondary"
    onClicked: button.activated()
}
