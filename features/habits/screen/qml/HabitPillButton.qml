import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Theme

// A rounded button with an icon glyph and a label in the habit's colour, as the habit page's add,
// check-in and reminder actions use.
Button {
    id: pill

    required property WindowTheme theme
    property string glyph: "+"
    property color tint: "#E2725B"

    implicitHeight: 36
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: pill.text

    contentItem: Row {
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.glyph
            textFormat: Text.PlainText
            color: pill.tint
            font: pill.theme.textFont("labelLarge", { weight: Font.Bold })
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            textFormat: Text.PlainText
            color: pill.tint
            font: pill.theme.textFont("labelLarge", { weight: Font.Medium })
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, pill.down ? 0.22 : pill.hovered ? 0.16 : 0.1)
        border.width: pill.visualFocus ? 2 : 0
        border.color: pill.theme.focusColor
    }
}
