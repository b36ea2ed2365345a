pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// An item's tags as a wrapping row of compact chips: the first `maxCount`, then a "+N" chip read
// aloud as "N more tags" ("1 more tag"); nothing at all without tags.
Flow {
    id: row

    required property WindowTheme theme
    // [{name, color}], color "#RRGGBB" or empty.
    property var tags: []
    property int maxCount: 6
    readonly property int hiddenCount: Math.max(0, row.tags.length - row.maxCount)
    // The "+N" chip read aloud.
    readonly property string moreLabel: row.hiddenCount + " more tag" + (row.hiddenCount === 1 ? "" : "s")

    objectName: "tagChipRow"
    visible: row.tags.length > 0
    spacing: 4

    Repeater {
        model: row.tags.slice(0, row.maxCount)

        TagChip {
            required property var modelData
            required property int index

            objectName: "tagChip_" + index
            theme: row.theme
            compact: true
            name: modelData.name
            tagColor: modelData.color ?? ""
        }
    }
    Rectangle {
        objectName: "tagChipMore"
        visible: row.hiddenCount > 0
        implicitWidth: moreText.implicitWidth + 12
        implicitHeight: 20
        width: implicitWidth
        height: implicitHeight
        radius: 6
        color: row.theme.surfaceSunken
        Accessible.role: Accessible.StaticText
        Accessible.name: row.moreLabel

        Text {
            id: moreText

            anchors.centerIn: parent
            text: "+" + row.hiddenCount
            textFormat: Text.PlainText
            color: row.theme.inkSecondary
            font: row.theme.textFont("micro")
        }
    }
}
