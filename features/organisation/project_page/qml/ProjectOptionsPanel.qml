pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Organisation.ProjectPage
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The project's View options: the rows the page lists (the Layout choice, Sorting and Priority,
// each expanding to its choices, "Show completed" with the completed count, "Add section") with
// dividers between them. Sorting and Priority start folded each time the panel opens.
Rectangle {
    id: root

    required property ProjectPageModel page
    required property WindowTheme theme
    property bool sortExpanded: false
    property bool priorityExpanded: false
    // Taller content scrolls inside this height.
    property real maxHeight: 10000

    signal addSectionChosen

    implicitWidth: 280
    implicitHeight: Math.min(rows.height + 16, root.maxHeight)
    clip: true
    radius: 12
    color: root.theme.surfaceRaised
    border.color: root.theme.border

    onVisibleChanged: {
        if (root.visible) {
            root.sortExpanded = false;
            root.priorityExpanded = false;
        }
    }

    function labelOf(choices: var, name: string): string {
        for (let i = 0; i < choices.length; ++i) {
            if (choices[i].name === name)
                return choices[i].label;
        }
        return "";
    }

    // Clicks between the rows stay in the panel (the scrim behind it closes it).
    MouseArea {
        anchors.fill: parent
    }

    Flickable {
        anchors.fill: parent
        contentHeight: rows.height + 16
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: rows

            y: 8
            width: root.width

            // Each entry makes only the row of its kind.
            Repeater {
                model: root.page.viewOptionRows

                Column {
                    id: entry

                    required property string modelData

                    width: rows.width

                    Repeater {
                        model: entry.modelData === "layout" ? 1 : 0

                        Item {
                            width: rows.width
                            height: layoutChoice.height + 16

                            SegmentedControl {
                                id: layoutChoice

                                objectName: "projectLayoutChoice"
                                x: 14
                                y: 8
                                width: parent.width - 28
                                theme: root.theme
                                label: "Layout"
                                segmentPrefix: "layout_"
                                options: root.page.layoutChoices
                                value: root.page.board ? "board" : "list"
                                onChosen: value => root.page.chooseLayout(value)
                            }
                        }
                    }

                    Repeater {
                        model: entry.modelData === "divider" ? 1 : 0

                        Item {
                            width: rows.width
                            height: 9

                            Rectangle {
                                x: 14
                                y: 4
                                width: parent.width - 28
                                height: 1
                                color: root.theme.border
                            }
                        }
                    }

                    Repeater {
                        model: entry.modelData === "sorting" ? 1 : 0

                        ExpandableOptionGroup {
                            objectName: "projectSortRow"
                            width: rows.width
                            theme: root.theme
                            title: "Sorting"
                            value: root.labelOf(root.page.sortChoices, root.page.sortName)
                            expanded: root.sortExpanded
                            onTapped: root.sortExpanded = !root.sortExpanded

                            Column {
                                Repeater {
                                    model: root.page.sortChoices

                                    CheckedMenuRow {
                                        required property var modelData

                                        objectName: "projectSort_" + modelData.name
                                        theme: root.theme
                                        rowWidth: rows.width
                                        value: modelData.name
                                        text: modelData.label
                                        selected: root.page.sortName === modelData.name
                                        onChosen: value => root.page.chooseSort(value)
                                    }
                                }
                            }
                        }
                    }

                    Repeater {
                        model: entry.modelData === "priority" ? 1 : 0

                        ExpandableOptionGroup {
                            objectName: "projectPriorityRow"
                            width: rows.width
                            theme: root.theme
                            title: "Priority"
                            value: root.labelOf(root.page.priorityFilterChoices, root.page.priorityFilterName)
                            expanded: root.priorityExpanded
                            onTapped: root.priorityExpanded = !root.priorityExpanded

                            Column {
                                Repeater {
                                    model: root.page.priorityFilterChoices

                                    CheckedMenuRow {
                                        required property var modelData

                                        objectName: "projectPriority_" + modelData.name
                                        theme: root.theme
                                        rowWidth: rows.width
                                        value: modelData.name
                                        text: modelData.label
                                        selected: root.page.priorityFilterName === modelData.name
                                        onChosen: value => root.page.choosePriorityFilter(value)
                                    }
                                }
                            }
                        }
                    }

                    Repeater {
                        model: entry.modelData === "showCompleted" ? 1 : 0

                        CheckedMenuRow {
                            objectName: "projectShowCompleted"
                            theme: root.theme
                            rowWidth: rows.width
                            text: root.page.completedCount > 0 ? "Show completed (" + root.page.completedCount + ")" : "Show completed"
                            selected: root.page.showCompleted
                            onChosen: root.page.toggleShowCompleted()
                        }
                    }

                    Repeater {
                        model: entry.modelData === "addSection" ? 1 : 0

                        Rectangle {
                            objectName: "projectOptionsAddSection"
                            width: rows.width
                            height: 36
                            color: addHover.hovered ? root.theme.surfaceSunken : "transparent"
                            Accessible.role: Accessible.Button
                            Accessible.name: "Add section"

                            HoverHandler {
                                id: addHover
                            }
                            Text {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: "+  Add section"
                                textFormat: Text.PlainText
                                color: root.theme.ink
                                font: root.theme.textFont("rowTitle")
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.addSectionChosen()
                            }
                        }
                    }
                }
            }
        }
    }
}
