import QtQuick
import QtQuick.Controls
import Quellory.Tasks.Row
import Quellory.Ui.Theme

// One of the hovered row's icon buttons: a 14-px glyph in a 4-px padded box, a pale fill on hover,
// its text as a tooltip after 500 ms.
Item {
    id: root

    required property WindowTheme theme
    property string glyph
    property string label
    property color iconColor: theme.inkTertiary
    readonly property bool hovered: area.containsMouse

    signal activated()

    implicitWidth: 22
    implicitHeight: 22
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.hovered ? Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06) : "transparent"

        Behavior on color {
            ColorAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }

    Text {
        anchors.centerIn: parent
        text: root.glyph
        textFormat: Text.PlainText
        font.family: RowIcons.family
        font.pixelSize: 14
        color: root.hovered ? root.theme.ink : root.iconColor
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated()
    }

    ToolTip.visible: root.hovered
    ToolTip.delay: 500
    ToolTip.text: root.label
}
