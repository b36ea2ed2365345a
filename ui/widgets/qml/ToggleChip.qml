import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// An on/off chip: sunken fill and border outline when selected, a divider outline otherwise, the
// label bold while selected. A Tab stop read as a check box: Enter and Space toggle it, and the
// accent ring shows while it has the keys.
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
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.label
    Accessible.checkable: true
    Accessible.checked: root.selected
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.clicked()
            event.accepted = true
        }
    }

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
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -2
        visible: root.activeFocus
        radius: root.radius + 2
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
