import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls

// An icon button of the map's toolbar: at least 44 by 44, named by its tooltip, its 20-pt icon in
// primary ink while active and muted otherwise.
Pressable {
    id: button

    property int icon: 0
    property bool active: false
    // A colour of its own (the accent while the button's view differs from its defaults).
    property color iconColor: "transparent"

    label: button.tooltip
    minSize: 44
    borderRadius: 8
    hoverColor: Qt.rgba(button.theme.ink.r, button.theme.ink.g, button.theme.ink.b, 0.06)

    Text {
        text: button.theme.iconText(button.icon)
        textFormat: Text.PlainText
        font.family: button.theme.iconFontFamily
        font.pixelSize: 20
        color: button.iconColor.a > 0 ? button.iconColor : button.active ? button.theme.ink : button.theme.inkMuted
    }

    ToolTip.visible: button.hovered && button.tooltip !== ""
    ToolTip.text: button.tooltip
}
