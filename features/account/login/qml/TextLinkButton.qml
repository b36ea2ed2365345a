import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A compact text button of the sign-in forms, drawn in the theme's accent. Enter presses it as
// Space does.
Button {
    id: button

    required property WindowTheme theme
    // The text style of its label: label large, or label medium beside small print.
    property string textRole: "labelLarge"

    flat: true
    Accessible.name: button.text
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            button.clicked()
            event.accepted = true
        }
    }
    padding: 6
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: button.theme.accent
        opacity: button.enabled ? 1 : 0.5
        font: button.theme.textFont(button.textRole, { underline: button.hovered })
    }
    background: Item {
        FocusRing {
            theme: button.theme
            shown: button.visualFocus
            radius: 6
        }
    }
}
