import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A starter suggestion of the empty assistant panel: its glyph over its label in an 88-wide tile,
// raised while hovered. A tap is reported through `tapped`.
Rectangle {
    id: root

    required property WindowTheme theme
    required property string label
    required property int glyph

    signal tapped

    width: 88
    height: column.implicitHeight + 24
    radius: 12
    color: mouse.containsMouse ? root.theme.surfaceRaised : root.theme.surface
    border.width: 1
    border.color: mouse.containsMouse ? root.theme.border : root.theme.divider
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.label
    Accessible.onPressAction: root.tapped()
    Keys.onPressed: event => {
        if (FocusSteps.presses(event.key, event.modifiers)) {
            root.tapped()
            event.accepted = true
        }
    }

    Behavior on color {
        ColorAnimation { duration: 150 }
    }
    Behavior on border.color {
        ColorAnimation { duration: 150 }
    }

    Column {
        id: column

        x: 8
        y: 12
        width: root.width - 16
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ControlIcons.icon(root.glyph)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 20
            color: root.theme.inkSecondary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: root.theme.textFont("caption")
            color: root.theme.ink
        }
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
        radius: 12
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.tapped()
    }
}
