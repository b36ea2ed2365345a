import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The scratch pad's "Save as note": an icon button (`iconOnly`), or a compact button with the icon
// and its label. While a save runs it ignores presses and a spinner stands in place of the icon.
Pressable {
    id: root

    property bool iconOnly: false
    property bool busy: false

    tooltip: root.label
    borderRadius: 8
    minSize: 32
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, root.pressed ? 0.1 : 0.06)

    Row {
        leftPadding: root.iconOnly ? 6 : 8
        rightPadding: root.iconOnly ? 6 : 10
        topPadding: 6
        bottomPadding: 6
        spacing: 6

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: root.iconOnly ? 18 : 16
            height: width

            Text {
                anchors.centerIn: parent
                visible: !root.busy
                text: "\ue89c" // note_add
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: parent.width
                color: root.theme.inkMuted
            }

            AppSpinner {
                objectName: "scratchPadSaveAsNoteSpinner"
                anchors.centerIn: parent
                visible: root.busy
                theme: root.theme
                size: 14
                color: root.theme.inkMuted
            }
        }

        Text {
            objectName: "saveAsNoteLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.iconOnly
            text: root.label
            textFormat: Text.PlainText
            font: root.theme.textFont("labelSmall", { pixelSize: 11, weight: Font.Medium })
            color: root.theme.inkMuted
        }
    }

    ToolTip.visible: root.hovered && root.tooltip !== ""
    ToolTip.text: root.tooltip
}
