import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls

// One attribute chip of the composer: an icon and, when there is one, a label, in the hoverable
// chip frame; a tap opens the attribute's picker. `chip` is one entry of the state's chip lists.
Pressable {
    id: chip

    required property var entry
    // Widens to share the action row.
    property real preferredWidth: 0
    readonly property color toneColor: {
        const tone = chip.entry.tone
        if (tone === "ink")
            return chip.theme.ink
        if (tone === "accent")
            return chip.theme.accent
        if (tone === "high")
            return chip.theme.priorityHigh
        if (tone === "medium")
            return chip.theme.priorityMedium
        if (tone === "low")
            return chip.theme.priorityLow
        if (/^#[0-9A-Fa-f]{6}$/.test(tone))
            return tone
        return chip.theme.inkSecondary
    }

    objectName: "composerChip_" + chip.entry.attribute
    label: chip.entry.spoken
    tooltip: chip.entry.spoken
    borderRadius: 4
    hoverColor: chip.theme.subtleTint
    implicitWidth: Math.max(row.implicitWidth + 16, chip.preferredWidth)
    implicitHeight: row.implicitHeight + 12

    Row {
        id: row

        x: 8
        y: 6
        spacing: 4

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.entry.icon
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: chip.toneColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.entry.text !== ""
            width: Math.min(implicitWidth, 100)
            text: chip.entry.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: chip.theme.textFont("caption", { weight: Font.Medium })
            color: chip.entry.placeholder ? chip.theme.inkSecondary
                                          : (chip.entry.attribute === "schedule" || chip.entry.attribute === "deadline"
                                             ? chip.toneColor : chip.theme.ink)
            Accessible.ignored: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.entry.extra !== ""
            text: chip.entry.extra
            textFormat: Text.PlainText
            font: chip.theme.textFont("caption", { weight: Font.Medium })
            color: chip.theme.inkSecondary
        }
    }

    ToolTip.visible: chip.hovered
    ToolTip.text: chip.entry.spoken
    ToolTip.delay: 500
}
