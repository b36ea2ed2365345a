pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// A wrapping row of choice chips. `chips` are rows of {"value", "label", "selected"} (priorities add
// "dot", "level" and "dotLabel"); a tap reports the chip's value through `chosen`.
Flow {
    id: row

    property var chips: []
    property WindowTheme theme: null
    signal chosen(string value)

    readonly property color inkColor: theme ? theme.ink : "transparent"
    readonly property color lineColor: theme ? theme.border : "transparent"
    readonly property color accentColor: theme ? theme.accent : "transparent"
    readonly property color tintColor: theme ? theme.accentTint : "transparent"

    spacing: 8

    function priorityColor(level) {
        return row.theme ? row.theme.priorityColor(Math.max(level, 1)) : "transparent"
    }

    Repeater {
        model: row.chips
        delegate: Rectangle {
            id: chip
            required property var modelData
            objectName: "chip_" + modelData.value
            height: 30
            width: chipContent.implicitWidth + 24
            radius: 15
            color: modelData.selected ? row.tintColor : "transparent"
            border.width: 1
            border.color: modelData.selected ? row.accentColor : row.lineColor

            Row {
                id: chipContent
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    visible: !!chip.modelData.dot
                    width: 8
                    height: 8
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: row.priorityColor(chip.modelData.level || 0)
                    Accessible.name: chip.modelData.dotLabel || ""
                }
                Text {
                    text: chip.modelData.label
                    textFormat: Text.PlainText
                    font: row.theme ? row.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
                    color: chip.modelData.selected ? row.accentColor : row.inkColor
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: row.chosen(chip.modelData.value)
            }
        }
    }
}
