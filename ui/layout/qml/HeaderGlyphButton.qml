import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The icon button of page headers: a design glyph (22 px unless told) with 8 px of padding, at
// least 44 by 44, its tooltip naming it.
Pressable {
    id: root

    property int glyph: 0
    property real glyphSize: 22
    property color glyphColor: root.theme.inkSecondary
    // Right-to-left text mirrors arrow-like glyphs.
    property bool mirrored: false

    label: root.tooltip
    borderRadius: 8
    minSize: 44
    hoverColor: Qt.alpha(root.theme.ink, 0.06)

    Text {
        padding: 8
        text: ControlIcons.icon(root.glyph)
        textFormat: Text.PlainText
        font.family: ControlIcons.family
        font.pixelSize: root.glyphSize
        color: root.glyphColor
        transform: Scale {
            origin.x: 19
            xScale: root.mirrored && root.LayoutMirroring.enabled ? -1 : 1
        }
    }

    ToolTip.visible: root.hovered && root.tooltip !== ""
    ToolTip.text: root.tooltip
}
