pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Filters.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The saved filter's view options: the sort order and, for a filter of open tasks, "Show completed"
// with the number of completed matches. Each choice goes to the page's model, which stores it for
// the filter's view.
Rectangle {
    id: root

    required property SavedFilterScreenModel screen
    required property WindowTheme theme

    implicitWidth: 260
    implicitHeight: column.height + 16
    radius: 12
    color: root.theme.surfaceRaised
    border.color: root.theme.border

    // Clicks between the rows stay in the panel.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column

        x: 8
        y: 8
        width: root.width - 16

        Text {
            width: column.width
            padding: 6
            text: "Sort"
            textFormat: Text.PlainText
            font: root.theme.textFont("labelSmall")
            color: root.theme.inkSecondary
        }

        Repeater {
            model: root.screen.sortChoices

            delegate: Pressable {
                id: choice

                required property var modelData

                objectName: "sortChoice_" + choice.modelData.name
                theme: root.theme
                label: choice.modelData.label
                width: column.width
                height: 30
                borderRadius: 6
                hoverColor: root.theme.hoverOverlay
                onActivated: root.screen.chooseSort(choice.modelData.name)

                Text {
                    x: 8
                    width: choice.width - 40
                    height: 30
                    verticalAlignment: Text.AlignVCenter
                    text: choice.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.ink
                }
                Text {
                    x: choice.width - 26
                    height: 30
                    verticalAlignment: Text.AlignVCenter
                    visible: root.screen.sortName === choice.modelData.name
                    text: "\u2713"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.accent
                }
            }
        }

        Rectangle {
            visible: root.screen.offersShowCompleted
            width: column.width
            height: 1
            color: root.theme.divider
        }

        Pressable {
            id: showCompleted

            objectName: "showCompletedSwitch"
            visible: root.screen.offersShowCompleted
            theme: root.theme
            label: "Show completed"
            width: column.width
            height: 36
            borderRadius: 6
            hoverColor: root.theme.hoverOverlay
            Accessible.checkable: true
            Accessible.checked: root.screen.showCompleted
            onActivated: root.screen.toggleShowCompleted()

            Text {
                x: 8
                height: 36
                verticalAlignment: Text.AlignVCenter
                text: "Show completed (" + root.screen.completedMatchCount + ")"
                textFormat: Text.PlainText
                font: root.theme.textFont("bodyMedium")
                color: root.theme.ink
            }
            Rectangle {
                x: showCompleted.width - 44
                y: 9
                width: 34
                height: 18
                radius: 9
                color: root.screen.showCompleted ? root.theme.accent : root.theme.divider

                Rectangle {
                    x: root.screen.showCompleted ? 18 : 2
                    y: 2
                    width: 14
                    height: 14
                    radius: 7
                    color: root.theme.surface
                }
            }
        }
    }
}
