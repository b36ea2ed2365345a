import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One of a list of exclusive choices: the label, in bold with a check mark while chosen.
Pressable {
    id: row

    property bool selected: false

    implicitHeight: Math.max(44, text.implicitHeight + 16)
    borderRadius: 8
    hoverColor: Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.04)
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: row.selected

    Item {
        width: row.width
        height: row.height

        Text {
            id: text

            x: 4
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 34
            text: row.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: row.theme.textFont("bodyMedium", { letterSpacing: 0.25, weight: row.selected ? Font.Bold : Font.Normal })
            color: row.theme.ink
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: row.selected
            text: "\ue5ca"
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 18
            color: row.theme.ink
        }
    }
}
