import QtQuick
import Quellory.Ui.Controls

// The filled primary button of the update banner and the "Update required" screen.
ThemedButton {
    id: button

    signal activated()

    kind: "filled"
    onClicked: button.activated()
}
