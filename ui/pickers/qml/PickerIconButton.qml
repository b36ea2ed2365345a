import QtQuick
import Quellory.Ui.Theme
import QtQuick.Controls

// A small icon button: one glyph, its label as tooltip and for screen readers, a 6 px corner and
// the subtle hover fill. Tab reaches it; Enter or Space press it.
Rectangle {
    id: root

    required property WindowTheme theme
    property string glyph: ""
    property int glyphSize: 18
    property string label: ""
    property bool mirrored: false
    // Turned upside down (an upward chevron from the downward one).
    property bool turned: false
    property string glyphFamily: root.theme.iconFontFamily
    property color glyphColor: root.theme.inkSecondary

    signal clicked()

    implicitWidth: 28
    implicitHeight: 28
    radius: 6
    color: mouse.containsMouse || root.activeFocus ? root.theme.subtleTint : "transparent"
    border.width: root.activeFocus ? 1 : 0
    border.color: root.theme.accent
    opacity: root.enabled ? 1 : 0.4
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.onPressAction: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()
    ToolTip.text: root.label
    ToolTip.visible: mouse.containsMouse && root.label.length > 0
    ToolTip.delay: 600

    Text {
        anchors.centerIn: parent
        text: root.glyph
        textFormat: Text.PlainText
        font.family: root.glyphFamily
        font.pixelSize: root.glyphSize
        color: root.glyphColor
        rotation: root.turned ? 180 : 0
        transform: Scale {
            origin.x: root.glyphSize / 2
            xScale: root.mirrored ? -1 : 1
        }
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
