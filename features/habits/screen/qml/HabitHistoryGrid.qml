pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Habits.Screen
import Quellory.Ui.Theme

// Up to 26 weeks of a habit's days as squares, Monday at the top, shaded on the sage scale by how much
// of the day was done; today is ringed in the habit's colour.
Item {
    id: grid

    required property HabitDetailModel page
    required property WindowTheme theme
    property color habitColor: "#E2725B"

    implicitHeight: 7 * 18
    onWidthChanged: grid.page.historyWidth = grid.width
    Component.onCompleted: grid.page.historyWidth = grid.width

    Row {
        objectName: "habitHistoryGrid"
        width: grid.width
        spacing: grid.page.historyWeeks.length > 1 ? (grid.width - grid.page.historyWeeks.length * 18) / (grid.page.historyWeeks.length - 1) : 0

        Repeater {
            model: grid.page.historyWeeks

            Column {
                id: week

                required property var modelData

                Repeater {
                    model: week.modelData

                    Item {
                        id: cell

                        required property var modelData

                        objectName: cell.modelData.key
                        width: 18
                        height: 18

                        Rectangle {
                            anchors.centerIn: parent
                            width: 14
                            height: 14
                            radius: 3
                            visible: !cell.modelData.future
                            color: cell.modelData.step > 0 ? grid.page.sageStep(cell.modelData.step, grid.theme.dark) : grid.theme.surfaceSunken
                            border.width: cell.modelData.isToday ? 1.5 : cell.modelData.step > 0 ? 0 : 1
                            border.color: cell.modelData.isToday ? grid.habitColor : grid.theme.divider
                        }
                        HoverHandler {
                            id: hover
                        }
                        TapHandler {
                            id: tap
                        }
                        ToolTip.visible: !cell.modelData.future && (hover.hovered || tap.pressed)
                        ToolTip.delay: 400
                        ToolTip.text: cell.modelData.tooltip
                    }
                }
            }
        }
    }
}
