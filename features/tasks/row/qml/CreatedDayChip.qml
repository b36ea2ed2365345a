import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Controls

// "Created Mar 5, 2024": a tap opens the day screen of the creation's day.
Pressable {
    id: root

    property date createdAt
    readonly property var chip: DateBadges.createdDay(root.createdAt)

    signal openDay(string route)

    objectName: "createdDayChip"
    visible: root.chip.label !== undefined
    label: root.chip.accessibleLabel ?? ""
    borderRadius: 4
    minSize: 0
    hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)
    onActivated: if (root.chip.route) root.openDay(root.chip.route)

    Row {
        spacing: 4
        padding: 2

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xEF11)
            font.family: ControlIcons.family
            font.pixelSize: 11
            color: root.theme.inkMuted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.chip.label ?? ""
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("micro", { weight: Font.Medium })
        }
    }
}
