pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// Four chips of equal width, week to five years; a click reports its range, also the chosen one.
Row {
    id: root

    required property WindowTheme theme
    // {"text", "label", "selected"}
    required property var chips
    property string groupLabel

    signal chosen(int index)

    objectName: "statsRangeSelector"
    height: 32
    spacing: 4
    Accessible.role: Accessible.Grouping
    Accessible.name: root.groupLabel

    Repeater {
        model: root.chips

        delegate: Pressable {
            id: chip

            required property int index
            required property var modelData

            objectName: "rangeChip_" + chip.index
            theme: root.theme
            width: (root.width - root.spacing * 3) / 4
            height: root.height
            borderRadius: 8
            label: chip.modelData.label
            Accessible.checkable: true
            Accessible.checked: chip.modelData.selected
            onActivated: root.chosen(chip.index)

            Rectangle {
                width: chip.width
                height: chip.height
                radius: 8
                color: chip.modelData.selected ? root.theme.surface : "transparent"
                border.width: chip.modelData.selected ? 1 : 0
                border.color: root.theme.divider

                Behavior on color {
                    ColorAnimation { duration: 160; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1] }
                }

                Text {
                    anchors.centerIn: parent
                    width: parent.width - 8
                    horizontalAlignment: Text.AlignHCenter
                    text: chip.modelData.text
                    textFormat: Text.PlainText
                    color: chip.modelData.selected ? root.theme.ink : root.theme.inkSecondary
                    font: root.theme.textFont("caption", { weight: chip.modelData.selected ? Font.Bold : Font.Medium, features: { "tnum": 1 } })
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
