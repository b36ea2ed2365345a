import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// An on/off chip: sunken fill and border outline when selected, a divider outline otherwise, the
// label bold while selected.
Rectangle {
    id: root

    required property WindowTheme theme
    property string label: ""
    property string glyph: ""
    property bool selected: false
    readonly property var chipStyle: WidgetStyle.toggleChip(root.theme, root.selected)

    signal clicked()

    implicitWidth: row.implicitWidth + 18
    implicitHeight: Math.max(32, row.implicitHeight + 8)
    radius: 6
    color: mouse.containsMouse && !root.selected ? root.theme.subtleTint : root.chipStyle.fill
    border.width: root.chipStyle.borderWidth
    border.color: root.chipStyle.borderColor
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.label
    Accessible.checked: root.selected

    Behavior on color { ColorAnimation { duration: 150 } }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: root.glyph.length > 0 ? 6 : 0
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.glyph.length > 0
            text: root.glyph
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 16
            color: root.theme.ink
        }
        Text {
            objectName: "toggleChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            font: root.theme.textFont("micro", { weight: root.chipStyle.labelWeight })
            color: root.theme.ink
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
