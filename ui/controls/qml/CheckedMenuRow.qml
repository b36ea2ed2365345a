import QtQuick
import Quellory.Ui.Controls

// One row of a choice menu: glyph, label, and a check on the chosen row; a tap returns the value.
Pressable {
    id: root

    property var value
    property string glyph
    property string text
    property bool destructive: false
    property color glyphColor: "transparent"
    property bool selected: false
    property real rowWidth: 220

    signal chosen(var value)

    objectName: "checkedMenuRow"
    label: root.text
    borderRadius: 8
    minSize: 0
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
    Accessible.selected: selected
    onActivated: root.chosen(root.value)

    Row {
        width: root.rowWidth
        height: Math.max(44, labelText.implicitHeight)
        leftPadding: 12
        rightPadding: 12
        spacing: 12

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.glyph
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.destructive ? root.theme.priorityHigh
                                    : root.glyphColor.a > 0 ? root.glyphColor : root.theme.ink
        }

        Text {
            id: labelText

            anchors.verticalCenter: parent.verticalCenter
            width: root.rowWidth - 24 - 28 - (root.selected ? 28 : 0)
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: root.theme.textFont("rowTitle", { weight: root.selected ? Font.Bold : Font.Medium })
            color: root.destructive ? root.theme.priorityHigh : root.theme.ink
        }

        Text {
            objectName: "menuCheck"
            visible: root.selected
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.check
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.ink
        }
    }
}
