pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.DaySections
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The Habits group: a collapsible header with the number due, then one row per due habit keyed by its
// identifier. Nothing while habits are off or none is due.
Item {
    id: root

    required property TodayHabitsGroupModel group
    required property WindowTheme theme

    objectName: "todayHabits"
    visible: root.group.shown

    Binding {
        target: root.group
        property: "reducedMotion"
        value: root.theme.reducedMotion
    }
    implicitHeight: visible ? column.height : 0

    Column {
        id: column
        width: root.width

        Item {
            id: header
            objectName: "habitsHeader"
            width: parent.width
            height: 36
            // It folds the group: a Tab stop that Enter and Space press.
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: (root.group.collapsed ? "Expand " : "Collapse ") + root.group.title + " section"
            Accessible.onPressAction: root.group.toggle()
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    root.group.toggle()
                    event.accepted = true
                }
            }

            FocusRing {
                theme: root.theme
                shown: header.activeFocus
            }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u25BE"
                    color: root.theme.inkTertiary
                    font.pixelSize: 12
                    rotation: root.group.collapsed ? -90 : 0
                }
                Text {
                    objectName: "groupTitle_Habits"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.group.title.toUpperCase()
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("sectionCaps")
                }
                Text {
                    objectName: "habitsCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.group.count
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("caption")
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.group.toggle()
            }
        }

        Repeater {
            model: root.group.rows

            delegate: TodayHabitRow {
                required property string key

                width: column.width
                theme: root.theme
                group: root.group
                habitId: key
            }
        }
    }
}
