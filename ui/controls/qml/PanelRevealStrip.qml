import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Controls

// The thin strip at the content's edge that brings back the hidden detail panel. Its slot animates
// between 24 px and nothing; hidden, it takes no pointer.
Item {
    id: root

    required property WindowTheme theme
    property bool shown: true
    property string shortcutText: "\\"
    readonly property bool highlighted: strip.hovered || strip.focusHighlighted

    signal pressed()

    objectName: "panelRevealStrip"
    implicitWidth: shown ? 24 : 0
    width: implicitWidth
    clip: true

    Behavior on implicitWidth {
        NumberAnimation { duration: 200; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    Pressable {
        id: strip

        objectName: "panelRevealButton"
        theme: root.theme
        anchors.right: parent.right
        width: 24
        height: parent.height
        enabled: root.shown
        borderRadius: 0
        label: "Show detail panel"
        tooltip: "Show panel (" + root.shortcutText + ")"
        onActivated: root.pressed()

        Rectangle {
            width: 24
            height: strip.height
            color: root.highlighted ? Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04) : "transparent"

            Rectangle {
                width: 1
                height: parent.height
                color: root.highlighted ? root.theme.inkMuted : root.theme.divider
            }

            Text {
                anchors.centerIn: parent
                text: ControlIcons.panel
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: root.highlighted ? 16 : 14
                color: root.highlighted ? root.theme.inkSecondary : root.theme.inkMuted

                Behavior on font.pixelSize {
                    NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1] }
                }
            }
        }

        ToolTip.visible: strip.hovered
        ToolTip.delay: 300
        ToolTip.text: strip.tooltip
    }
}
