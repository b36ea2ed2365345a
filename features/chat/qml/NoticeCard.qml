import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A notice of the assistant panel: the accent tint with a fixed light border, an accent glyph, the
// message and, when given, a compact action.
Item {
    id: root

    required property WindowTheme theme
    required property string message
    // The icon as the icon font's text.
    required property string glyph
    property string actionLabel: ""
    property real outerMargin: 0

    signal actionTriggered

    implicitHeight: card.height + 2 * root.outerMargin

    Rectangle {
        id: card

        x: root.outerMargin
        y: root.outerMargin
        width: root.width - 2 * root.outerMargin
        height: row.implicitHeight + 24
        radius: 12
        color: root.theme.accentTint
        border.width: 1
        border.color: "#F4C8BB"

        Row {
            id: row

            x: 12
            y: 12
            width: card.width - 24
            spacing: 10

            Text {
                id: icon

                text: root.glyph
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 18
                color: root.theme.accent
            }
            Text {
                objectName: "noticeCardMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - icon.width - row.spacing - (button.visible ? button.width + row.spacing : 0)
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("caption")
                color: root.theme.ink
            }
            Text {
                id: button

                objectName: "noticeCardAction"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.actionLabel !== ""
                text: root.actionLabel
                textFormat: Text.PlainText
                font: root.theme.textFont("badgeLabel", { weight: Font.Bold })
                color: root.theme.accent
                Accessible.role: Accessible.Button
                Accessible.name: root.actionLabel

                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -6
                    onClicked: root.actionTriggered()
                }
            }
        }
    }
}
