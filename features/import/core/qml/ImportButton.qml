import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A page button: filled in the accent colour, or secondary with an outline; a Tab stop pressed by
// Enter and Space.
Rectangle {
    id: root

    required property WindowTheme theme
    property string text: ""
    property bool filled: true
    property bool enabledAction: true

    signal clicked()

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 40
    radius: 8
    opacity: root.enabledAction ? 1 : 0.45
    color: root.filled ? root.theme.accent : (mouse.containsMouse ? root.theme.subtleTint : "transparent")
    border.width: root.filled ? 0 : 1
    border.color: root.theme.border
    activeFocusOnTab: root.enabledAction && root.visible
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: if (root.enabledAction) root.clicked()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            if (root.enabledAction)
                root.clicked()
            event.accepted = true
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font: root.theme.textFont("labelLarge")
        color: root.filled ? root.theme.onFill : root.theme.ink
    }
    FocusRing {
        theme: root.theme
        shown: root.activeFocus
        outset: root.filled ? 3 : 0
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabledAction
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
