import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A text button of the account dialogs: its label in `color` (the secondary ink by default),
// dimmed while disabled; the whole label is the tap target, a Tab stop pressed by Enter and Space.
Text {
    id: root

    required property WindowTheme theme
    property color tint: root.theme.inkSecondary

    signal clicked()

    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font: root.theme.textFont("bodyMedium", { weight: Font.DemiBold })
    color: root.tint
    opacity: root.enabled ? (press.containsMouse ? 0.8 : 1) : 0.45
    activeFocusOnTab: root.enabled && root.visible
    Accessible.role: Accessible.Button
    Accessible.name: root.text
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            if (root.enabled)
                root.clicked()
            event.accepted = true
        }
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
        radius: 6
    }

    MouseArea {
        id: press
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
