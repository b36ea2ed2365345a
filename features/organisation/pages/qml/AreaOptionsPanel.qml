pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Organisation.Pages
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The area's View options: Sort and Filter, each expanding to its choices, and "Show completed" with
// the completed count. All three belong to the Tasks content; the page offers the panel only there.
Rectangle {
    id: root

    required property AreaScreenModel screen
    required property WindowTheme theme
    property bool sortExpanded: false
    property bool priorityExpanded: false
    readonly property bool tasksShown: root.screen.tab === "tasks"

    implicitWidth: 280
    implicitHeight: rows.height + 16
    radius: 12
    color: root.theme.surfaceRaised
    border.color: root.theme.border

    function labelOf(choices: var, name: string): string {
        for (let i = 0; i < choices.length; ++i) {
            if (choices[i].name === name)
                return choices[i].label
        }
        return ""
    }

    // Clicks between the rows stay in the panel (the scrim behind it closes it).
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: rows

        y: 8
        width: root.width

        ExpandableOptionGroup {
            objectName: "areaSortRow"
            visible: root.tasksShown
            width: rows.width
            theme: root.theme
            title: "Sort"
            value: root.labelOf(root.screen.sortChoices, root.screen.sortName)
            expanded: root.sortExpanded
            onTapped: root.sortExpanded = !root.sortExpanded

            Column {
                Repeater {
                    model: root.screen.sortChoices

                    CheckedMenuRow {
                        required property var modelData

                        objectName: "areaSort_" + modelData.name
                        theme: root.theme
                        rowWidth: rows.width
                        value: modelData.name
                        text: modelData.label
                        selected: root.screen.sortName === modelData.name
                        onChosen: value => root.screen.chooseSort(value)
                    }
                }
            }
        }
        ExpandableOptionGroup {
            objectName: "areaFilterRow"
            visible: root.tasksShown
            width: rows.width
            theme: root.theme
            title: "Filter"
            value: root.labelOf(root.screen.priorityFilterChoices, root.screen.priorityFilterName)
            expanded: root.priorityExpanded
            onTapped: root.priorityExpanded = !root.priorityExpanded

            Column {
                Repeater {
                    model: root.screen.priorityFilterChoices

                    CheckedMenuRow {
                        required property var modelData

                        objectName: "areaPriority_" + modelData.name
                        theme: root.theme
                        rowWidth: rows.width
                        value: modelData.name
                        text: modelData.label
                        selected: root.screen.priorityFilterName === modelData.name
                        onChosen: value => root.screen.choosePriorityFilter(value)
                    }
                }
            }
        }
        CheckedMenuRow {
            objectName: "areaShowCompleted"
            visible: root.tasksShown
            theme: root.theme
            rowWidth: rows.width
            text: root.screen.completedCount > 0 ? "Show completed (" + root.screen.completedCount + ")" : "Show completed"
            selected: root.screen.showCompleted
            onChosen: root.screen.toggleShowCompleted()
        }
    }
}
