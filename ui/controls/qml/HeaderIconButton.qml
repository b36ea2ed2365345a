import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls

// The small icon button of panel headers: 6 px of padding, at least 32 by 32, a muted glyph, and
// the dot of DotBadgeIcon when asked.
Pressable {
    id: root

    property string glyph
    property real glyphSize: 18
    // A dot at the glyph's top right: the view it opens differs from its defaults.
    property bool showDot: false

    objectName: "headerIconButton"
    label: root.tooltip
    borderRadius: 8
    minSize: 32
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)

    Item {
        width: glyphText.implicitWidth + 12
        height: glyphText.implicitHeight + 12

        DotBadgeIcon {
            x: 6
            y: 6
            theme: root.theme
            showDot: root.showDot

            Text {
                id: glyphText

                text: root.glyph
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: root.glyphSize
                color: root.theme.inkMuted
            }
        }
    }

    ToolTip.visible: root.hovered && root.tooltip !== ""
    ToolTip.text: root.tooltip
}
