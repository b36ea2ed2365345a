import QtQuick
import Quellory.Ui.Controls

// A page button: the filled primary button, or a quiet outlined one.
ThemedButton {
    id: root

    property bool filled: true
    property bool enabledAction: true

    kind: root.filled ? "filled" : "outlined"
    tone: root.filled ? "plain" : "secondary"
    enabled: root.enabledAction
    activeFocusOnTab: root.enabledAction && root.visible
}
