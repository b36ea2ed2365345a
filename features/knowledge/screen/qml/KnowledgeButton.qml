import QtQuick
import Quellory.Ui.Controls

// A text button of the knowledge and Looking Back pages: filled in the theme's filled-button colour,
// or outlined or bare text in `tint`, with an optional leading glyph.
Pressable {
    id: root

    // The theme's filled-button look, shared with every filled button.
    readonly property var filledStyle: root.theme.filledButton

    property string text
    property int glyph: 0
    // "filled", "outlined" or "text".
    property string variant: "filled"
    property color tint: root.theme.primary
    readonly property color ink: root.variant === "filled" ? root.theme.onFill : root.tint

    borderRadius: 10
    label: root.text
    hoverColor: root.variant === "filled" ? Qt.rgba(1, 1, 1, 0.12) : root.theme.hoverOverlay

    Rectangle {
        implicitWidth: row.implicitWidth + 28
        implicitHeight: 36
        radius: 10
        color: root.variant === "filled" ? root.filledStyle.background : "transparent"
        border.width: root.variant === "outlined" ? 1 : 0
        border.color: root.theme.border

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.glyph !== 0
                text: root.theme.iconText(root.glyph)
                textFormat: Text.PlainText
                color: root.ink
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textFormat: Text.PlainText
                color: root.ink
                font: root.theme.textFont("labelLarge")
            }
        }
    }
}
