import QtQuick
import Quellory.Ui.Theme

// "Add person", "Add organization": a round add glyph and the text, both muted until hovered, when
// they take the ink colour and the glyph a faint fill. Click, Enter or Space activates it.
Item {
    id: add

    required property WindowTheme theme
    property string text

    signal activated()

    height: 42
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: add.text
    Accessible.onPressAction: add.activated()
    Keys.onReturnPressed: add.activated()
    Keys.onEnterPressed: add.activated()
    Keys.onSpacePressed: add.activated()

    HoverHandler {
        id: addHover

        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: add.activated()
    }
    // The keyboard focus mark.
    Rectangle {
        anchors.fill: parent
        visible: add.activeFocus
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: add.theme.accent
    }
    Row {
        x: 16
        y: 10
        spacing: 12

        Rectangle {
            width: 22
            height: 22
            radius: 11
            color: addHover.hovered ? Qt.rgba(add.theme.ink.r, add.theme.ink.g, add.theme.ink.b, 0.035) : "transparent"
            border.width: 1
            border.color: addHover.hovered ? add.theme.ink : add.theme.inkTertiary
            Behavior on color { ColorAnimation { duration: 150 } }

            Text {
                anchors.centerIn: parent
                text: "+"
                textFormat: Text.PlainText
                color: addHover.hovered ? add.theme.ink : add.theme.inkTertiary
                font: add.theme.textFont("bodyMedium")
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: add.text
            textFormat: Text.PlainText
            color: addHover.hovered ? add.theme.ink : add.theme.inkTertiary
            font: add.theme.textFont("bodyMedium")
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }
}
