pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The compact month calendar: a title with previous, this-month and next buttons, the weekday
// letters from Monday (weeks run as in the calendar), and the weeks the month touches. It keeps no
// selection: `selectedDate` (an ISO date) is marked, and each tap reports its day through
// `dateSelected`. Optional bounds (`firstDate`, `lastDate`) disable the days outside them. The days
// are one Tab stop: the arrows move the focused day (Page Up and Page Down by a month), Enter or
// Space picks it.
Column {
    id: root

    required property WindowTheme theme
    property string selectedDate: ""
    property string firstDate: ""
    property string lastDate: ""
    readonly property alias title: grid.title
    readonly property alias rowCount: grid.rowCount
    readonly property string fontFamily: root.theme.textFont("caption").family
    // What a cell position shows while the rows are being recounted.
    readonly property var blankCell: ({ day: "", iso: "", label: "", inMonth: false, selected: false,
                                        today: false, enabled: false })

    signal dateSelected(string date)

    // Puts the keyboard focus on the grid's one Tab stop (the selected day, else today).
    function focusDay() {
        const day = dayCells.itemAt(grid.focusIndex);
        if (day)
            day.forceActiveFocus(Qt.TabFocusReason);
    }

    spacing: 0

    MonthDatePickerModel {
        id: grid

        firstDate: root.firstDate
        lastDate: root.lastDate
        selectedDate: root.selectedDate
        onDayPicked: iso => root.dateSelected(iso)
    }

    Item {
        width: root.width
        height: 28

        Text {
            objectName: "monthTitle"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            anchors.left: parent.left
            anchors.right: buttons.left
            anchors.verticalCenter: parent.verticalCenter
            text: grid.title
            textFormat: Text.PlainText
            font.family: root.fontFamily
            font.pixelSize: 12
            font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            wrapMode: Text.NoWrap
            color: root.theme.ink
        }
        Row {
            id: buttons

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            PickerIconButton {
                objectName: "previousMonth"
                theme: root.theme
                glyph: root.theme.iconText(0xE15E)
                label: "Previous month"
                mirrored: root.LayoutMirroring.enabled
                enabled: grid.canGoBack
                onClicked: grid.previousMonth()
            }
            PickerIconButton {
                objectName: "thisMonth"
                theme: root.theme
                glyph: root.theme.iconText(0xE163)
                glyphSize: 6
                label: "Go to this month"
                onClicked: grid.goToThisMonth()
            }
            PickerIconButton {
                objectName: "nextMonth"
                theme: root.theme
                glyph: root.theme.iconText(0xE15F)
                label: "Next month"
                mirrored: root.LayoutMirroring.enabled
                enabled: grid.canGoForward
                onClicked: grid.nextMonth()
            }
        }
    }

    Item { width: 1; height: 4 }

    Row {
        Repeater {
            model: grid.weekdayLetters

            Text {
                required property string modelData

                width: root.width / 7
                height: 14.5
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                textFormat: Text.PlainText
                font.family: root.fontFamily
                font.pixelSize: 10
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                color: root.theme.inkSecondary
            }
        }
    }

    Item { width: 1; height: 2 }

    Grid {
        objectName: "monthGrid"
        columns: 7

        // One delegate per cell position: a new month or mark updates the cells in place, so a
        // focused day keeps the keyboard focus after it is picked.
        Repeater {
            id: dayCells

            model: grid.rowCount * 7

            DayCell {
                id: cell

                required property int index
                // Not `??`: compiled to C++ by Qt 6.4 it mistakes objects for null and null for an object (docs/DEVELOPING.md).
                readonly property var modelData: index < grid.cells.length ? grid.cells[index] : root.blankCell

                objectName: "dayCell_" + modelData.iso
                theme: root.theme
                width: root.width / 7
                height: root.theme.rowHeight
                label: modelData.label
                selected: modelData.selected
                enabled: modelData.enabled
                tabStop: cell.index === grid.focusIndex
                opacity: enabled ? 1 : 0.35
                onTapped: grid.pick(cell.index)
                Keys.onPressed: event => {
                    if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
                        return;
                    const next = grid.moveFocus(event.key);
                    if (next < 0)
                        return;
                    const day = dayCells.itemAt(next);
                    if (day)
                        day.forceActiveFocus(Qt.TabFocusReason);
                    event.accepted = true;
                }

                Rectangle {
                    anchors.centerIn: parent
                    visible: cell.modelData.inMonth
                    width: 28
                    height: 28
                    radius: 14
                    color: cell.modelData.selected ? root.theme.strongFill : "transparent"
                    border.width: cell.modelData.today && !cell.modelData.selected ? 1.5 : 0
                    border.color: root.theme.border
                }
                Text {
                    anchors.centerIn: parent
                    width: 26
                    horizontalAlignment: Text.AlignHCenter
                    text: cell.modelData.day
                    textFormat: Text.PlainText
                    font.family: root.fontFamily
                    font.pixelSize: 11
                    font.weight: !cell.modelData.inMonth ? Font.Medium
                               : cell.modelData.selected || cell.modelData.today ? Font.Bold : Font.Normal
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7
                    color: cell.modelData.selected ? "white" : cell.modelData.inMonth ? root.theme.ink : root.theme.inkSecondary
                    opacity: cell.modelData.inMonth ? 1 : 0.5
                }
            }
        }
    }
}
