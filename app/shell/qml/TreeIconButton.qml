import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme

// A square glyph button of the sidebar tree, as tall as a platform row, with its label as tooltip.
Rectangle {
    id: button

    required property WindowTheme theme
    required property int codePoint
    required property string label
    property int iconSize: 16
    property color normalColor: theme.inkSecondary

    signal pressed

    width: theme.compact ? 44 : 28
    height: width
    radius: 6
    color: mouse.containsMouse ? theme.hoverOverlay : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: label
    ToolTip.visible: mouse.containsMouse && enabled
    ToolTip.text: label
    ToolTip.delay: 500

    Text {
        anchors.centerIn: parent
        text: ShellMetrics.iconText(button.codePoint)
        textFormat: Text.PlainText
        font.family: ShellMetrics.iconFontFamily
        font.pixelSize: button.iconSize
        color: mouse.containsMouse ? button.theme.ink : button.normalColor
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.pressed()
    }
}
