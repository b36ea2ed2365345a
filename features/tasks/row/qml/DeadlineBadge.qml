import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A task's deadline with its urgency: a filled red chip once it has passed, amber from today to three
// days ahead, muted after that (and on completed tasks).
Item {
    id: root

    required property WindowTheme theme
    // "past", "approaching" or "normal".
    property string urgency: "normal"
    property string text
    property int glyph: 0

    readonly property bool past: root.urgency === "past"
    readonly property color tone: root.past ? "white"
                                : root.urgency === "approaching" ? root.theme.warning : root.theme.inkSecondary

    objectName: "deadlineBadge"
    implicitWidth: chip.width
    implicitHeight: chip.height
    Accessible.name: "Deadline " + root.text

    Rectangle {
        id: chip

        width: content.implicitWidth + (root.past ? 12 : 0)
        height: content.implicitHeight + (root.past ? 2 : 0)
        radius: 6
        color: root.past ? root.theme.accent : "transparent"

        Row {
            id: content

            anchors.centerIn: parent
            spacing: root.past ? 4 : 2

            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: ControlIcons.icon(root.glyph)
                font.family: ControlIcons.family
                font.pixelSize: 12
                color: root.tone
            }
            Text {
                objectName: "deadlineText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                textFormat: Text.PlainText
                color: root.tone
                font: root.theme.textFont("micro", { weight: Font.Medium })
            }
        }
    }
}
