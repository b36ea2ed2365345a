import QtQuick
import Quellory.Ui.Controls

// The filled button of a sign-in form: while its request runs it is disabled and shows a progress
// ring in place of its label.
ThemedButton {
    property int ringSize: 20

    kind: "filled"
    spinnerSize: ringSize
    implicitHeight: 44
}
