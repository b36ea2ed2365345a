import QtQuick
import Quellory.Ui.Controls

// The action of a task list's empty state: the filled button with a small icon before its label.
ThemedButton {
    id: root

    signal activated()

    kind: "filled"
    onClicked: root.activated()
}
