import QtQuick
import Quellory.Tasks.DaySections
import Quellory.Habits
import Quellory.Habits.Screen
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One habit due today: its check-in ring, then the body with the title line over the schedule line
// and streak, and the progress pill; the body opens the habit. A daily toggle also skips today by a
// long press on the body or the "Skip" swipe. The row folds out of the list (and back) when its
// completion sequence says so, anchored at its top.
HabitRowExitAnimation {
    id: root

    required property WindowTheme theme
    required property TodayHabitsGroupModel group
    required property string habitId
    // The row's view values (habitViewValues).
    required property var values
    required property bool busy
    required property bool folded
    required property bool dailyToggle

    readonly property bool skips: root.group.actionable && root.dailyToggle

    objectName: "habitRow_" + root.habitId
    progress: root.folded ? 1 : 0

    Behavior on progress {
        NumberAnimation { duration: root.theme.reducedMotion ? 0 : root.group.foldDuration }
    }

    Connections {
        target: root.group

        function onBurst(habitId) {
            if (habitId === root.habitId)
                burstController.fire();
        }
    }

    CompletionBurstController {
        id: burstController

        reducedMotion: root.theme.reducedMotion
    }

    SwipeActions {
        objectName: "habitSwipe_" + root.habitId
        width: root.width
        height: Math.max(52, lines.implicitHeight + 16)
        theme: root.theme
        enabled: root.skips
        actionsTakeTab: true
        trailingAction: root.skips ? { icon: 0xE044, color: root.theme.inkSecondary, label: root.group.skipLabel } : null
        onTrailingActivated: root.group.skip(root.habitId)

        Item {
            width: root.width
            height: parent.height

            CompletionBurst {
                id: burst

                x: 20
                anchors.verticalCenter: parent.verticalCenter
                controller: burstController
                size: 32
                color: root.values.ringColor.length > 0 ? root.values.ringColor : root.theme.success

                HabitCheckinRing {
                    objectName: "habitRing_" + root.habitId
                    theme: root.theme
                    values: root.values
                    diameter: 32
                    enabled: root.group.actionable && !root.busy
                    onTapped: root.group.tapRing(root.habitId)
                    onResetRequested: root.group.resetRing(root.habitId)
                    onMenuRequested: (x, y) => root.group.openRingMenu(root.habitId, x, y)
                }
            }

            MouseArea {
                id: body

                objectName: "habitBody_" + root.habitId
                anchors.left: burst.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                height: parent.height
                enabled: root.group.actionable
                cursorShape: Qt.PointingHandCursor
                onClicked: root.group.open(root.habitId)
                onPressAndHold: if (root.skips) root.group.skip(root.habitId)
                // By keyboard: Enter or Space opens the habit.
                activeFocusOnTab: root.group.actionable
                Accessible.role: Accessible.Button
                Accessible.name: root.values.title
                Accessible.description: root.values.summary
                Accessible.onPressAction: root.group.open(root.habitId)
                Keys.onPressed: event => {
                    if (FocusSteps.presses(event.key, event.modifiers)) {
                        root.group.open(root.habitId);
                        event.accepted = true;
                    }
                }

                FocusRing {
                    theme: root.theme
                    shown: parent.activeFocus
                    radius: 10
                }

                Column {
                    id: lines

                    anchors.left: parent.left
                    anchors.right: pill.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    HabitTitleLine {
                        objectName: "habitTitle_" + root.habitId
                        width: parent.width
                        theme: root.theme
                        habit: root.values
                        done: root.busy
                    }
                    Row {
                        width: parent.width
                        spacing: 8

                        Text {
                            objectName: "habitSummary_" + root.habitId
                            visible: text.length > 0
                            width: Math.min(implicitWidth, parent.width - (streak.visible ? streak.width + 8 : 0))
                            text: root.values.summary
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("caption")
                        }
                        HabitStreakChip {
                            id: streak

                            theme: root.theme
                            habit: root.values
                            habitId: root.habitId
                        }
                    }
                }

                HabitProgressPill {
                    id: pill

                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    habit: root.values
                }
            }
        }
    }
}
