pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme
import Quellory.Ui.Controls

// The View options panel of the Today header: the Layout choice, the Sort row and the Filter row,
// each expanding to its choices, then "Show completed" with the completed count. Every choice goes to the screen model,
// which stores it for the view; the rows show the stored values back.
Rectangle {
    id: root

    required property TodayScreenModel screen
    required property WindowTheme theme

    property bool sortExpanded: false
    property bool priorityExpanded: false
    // Taller content scrolls inside this height.
    property real maxHeight: 10000

    // Escape in the panel: the screen closes it and gives the keys back to its button.
    signal closeRequested()

    // The keys go to the panel's first control.
    function takeKeys(): void {
        const first = root.nextItemInFocusChain(true);
        for (let item = first; item; item = item.parent) {
            if (item === root) {
                first.forceActiveFocus(Qt.TabFocusReason);
                return;
            }
        }
    }

    Keys.onEscapePressed: root.closeRequested()

    implicitWidth: 280
    implicitHeight: Math.min(rows.height + 16, root.maxHeight)
    clip: true
    radius: 12
    color: root.theme.surfaceRaised
    border.color: root.theme.border

    // The Layout choice's segments: each offered layout with its label.
    function layoutOptions(): var {
        const options = []
        for (let i = 0; i < root.screen.layoutNames.length; ++i)
            options.push({value: root.screen.layoutNames[i], label: root.screen.layoutLabels[i]})
        return options
    }

    // The colour of a priority filter's dot; none for "all".
    function priorityDotColor(name: string): color {
        switch (name) {
        case "high": return root.theme.priorityHigh
        case "medium": return root.theme.priorityMedium
        case "low": return root.theme.priorityLow
        }
        return "transparent"
    }

    // Clicks between the rows stay in the panel (the scrim behind it closes it).
    MouseArea {
        anchors.fill: parent
    }

    component ChoiceRow: Rectangle {
        id: choiceRow
        required property string name
        required property string label
        required property bool selected
        property color dotColor: "transparent"
        signal chosen

        width: rows.width - 16
        x: 8
        height: 30
        radius: 6
        color: choiceRow.selected ? root.theme.selectionFill : "transparent"
        Accessible.role: Accessible.RadioButton
        Accessible.name: choiceRow.label
        Accessible.checked: choiceRow.selected

        Row {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                visible: choiceRow.dotColor.a > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: choiceRow.dotColor
            }
            Text {
                width: Math.min(implicitWidth, choiceRow.width - 40)
                elide: Text.ElideRight
                text: choiceRow.label
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("caption", { weight: choiceRow.selected ? Font.DemiBold : Font.Normal })
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: choiceRow.chosen()
        }
    }

    component Caption: Text {
        x: 14
        topPadding: 2
        bottomPadding: 2
        color: root.theme.inkTertiary
        font: root.theme.textFont("sectionCaps")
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

            Caption {
                visible: root.screen.offersLayouts
                text: "LAYOUT"
                topPadding: 4
            }
            Item {
                visible: root.screen.offersLayouts
                width: rows.width
                height: layoutChoice.height + 12

                SegmentedControl {
                    id: layoutChoice

                    objectName: "layoutChoice"
                    x: 14
                    width: parent.width - 28
                    theme: root.theme
                    label: "Layout"
                    segmentPrefix: "layout_"
                    options: root.layoutOptions()
                    value: root.screen.layout
                    onChosen: value => root.screen.chooseLayout(value)
                }
            }

            ExpandableOptionGroup {
                objectName: "sortRow"
                // The calendar has no sort, filter or completed switch of its own.
                visible: root.screen.layout !== "calendar"
                width: rows.width
                theme: root.theme
                title: "Sort"
                value: root.screen.sortLabel
                expanded: root.sortExpanded
                onTapped: root.sortExpanded = !root.sortExpanded

                Column {
                    width: rows.width
                    Caption { text: "Sorting" }
                    Repeater {
                        model: root.screen.sortChoices
                        ChoiceRow {
                            required property var modelData
                            objectName: "sort_" + modelData.name
                            name: modelData.name
                            label: modelData.label
                            selected: root.screen.sortName === modelData.name
                            onChosen: root.screen.chooseSort(name)
                        }
                    }
                }
            }

            ExpandableOptionGroup {
                objectName: "filterRow"
                visible: root.screen.layout !== "calendar"
                width: rows.width
                theme: root.theme
                title: "Filter"
                value: root.screen.priorityFilterLabel
                expanded: root.priorityExpanded
                onTapped: root.priorityExpanded = !root.priorityExpanded

                Column {
                    width: rows.width
                    Caption { text: "Priority" }
                    Repeater {
                        model: root.screen.priorityFilterChoices
                        ChoiceRow {
                            required property var modelData
                            objectName: "priority_" + modelData.name
                            name: modelData.name
                            label: modelData.label
                            selected: root.screen.priorityFilterName === modelData.name
                            dotColor: root.priorityDotColor(modelData.name)
                            onChosen: root.screen.choosePriorityFilter(name)
                        }
                    }
                }
            }

            Rectangle {
                visible: root.screen.layout !== "calendar"
                x: 14
                width: rows.width - 28
                height: 1
                color: root.theme.border
            }

            Item {
                id: showCompletedRow
                objectName: "showCompletedRow"
                visible: root.screen.layout !== "calendar"
                width: rows.width
                height: 36
                Accessible.role: Accessible.CheckBox
                Accessible.name: "Show completed"
                Accessible.checked: root.screen.showCompleted

                Row {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.screen.showCompleted ? "\u25C9" : "\u25CB"
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font.pixelSize: 13
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Show completed"
                        color: root.theme.ink
                        font: root.theme.textFont("rowTitle")
                    }
                    Text {
                        objectName: "completedCount"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.screen.completedCount > 0
                        text: root.screen.completedCount
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("caption")
                    }
                }
                // The switch only shows the value: the whole row is the tap target.
                Rectangle {
                    objectName: "showCompletedSwitch"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 18
                    radius: 9
                    color: root.screen.showCompleted ? root.theme.accent : root.theme.surfaceSunken
                    border.color: root.theme.border
                    Rectangle {
                        x: root.screen.showCompleted ? parent.width - width - 2 : 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        radius: 7
                        color: root.theme.background
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.screen.toggleShowCompleted()
                }
            }
        }
    }
}
