pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Habits.Screen
import Quellory.Ui.Theme

// One habit: the back control and its actions, the ring with the progress, the streaks, and the week
// strip whose days check in a missed day or clear one.
Item {
    id: root

    required property HabitDetailModel page
    required property WindowTheme theme

    Text {
        anchors.centerIn: parent
        visible: root.page.state === "loading"
        text: "Habit"
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("titleMedium")
    }

    Column {
        objectName: "habitFetchError"
        anchors.centerIn: parent
        visible: root.page.state === "error"
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.errorText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Button {
                text: root.page.label("back")
                onClicked: root.page.back()
            }
            Button {
                text: root.page.label("retry")
                onClicked: root.page.retry()
            }
        }
    }

    Column {
        objectName: "habitMissing"
        anchors.centerIn: parent
        visible: root.page.state === "missing"
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.label("missingTitle")
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.label("missingMessage")
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.label("back")
            onClicked: root.page.back()
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        visible: root.page.state === "data"
        contentHeight: body.height + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            x: Math.max(16, (flick.width - width) / 2)
            y: 16
            width: Math.min(720, flick.width - 32)
            spacing: 20

            Row {
                width: body.width
                spacing: 8

                Button {
                    objectName: "habitBack"
                    text: root.page.label("back")
                    flat: true
                    onClicked: root.page.back()
                }
                Item {
                    width: body.width - 4 * 8 - parent.children[0].width - editButton.width - archiveButton.width - deleteButton.width
                    height: 1
                }
                Button {
                    id: editButton

                    objectName: "habitEdit"
                    text: root.page.label("edit")
                    flat: true
                    onClicked: root.page.edit()
                }
                Button {
                    id: archiveButton

                    objectName: "habitArchive"
                    text: root.page.archived ? root.page.label("unarchive") : root.page.label("archive")
                    flat: true
                    onClicked: root.page.toggleArchived()
                }
                Button {
                    id: deleteButton

                    objectName: "habitDelete"
                    text: root.page.label("delete")
                    flat: true
                    palette.buttonText: root.theme.error
                    onClicked: root.page.deleteHabit()
                }
            }

            Row {
                spacing: 20

                HabitCheckinRing {
                    objectName: "habitDetailRing"
                    theme: root.theme
                    values: root.page.habit.title === undefined ? ({ fraction: 0, ringColor: "#E2725B", countText: "", ringLabel: "" }) : root.page.habit
                    diameter: 112
                    onTapped: root.page.tapRing()
                    onResetRequested: root.page.resetToday()
                    onMenuRequested: (x, y) => root.page.openRingMenu(x, y)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    Text {
                        objectName: "habitDetailTitle"
                        text: root.page.habit.title !== undefined ? root.page.habit.title : ""
                        textFormat: Text.PlainText
                        color: root.theme.ink
                        font: root.theme.textFont("headlineSmall")
                    }
                    Text {
                        text: root.page.habit.summary !== undefined ? root.page.habit.summary : ""
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("bodyMedium")
                    }
                    Text {
                        objectName: "habitDetailProgress"
                        text: root.page.habit.progress !== undefined ? root.page.habit.progress : ""
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("titleMedium", { weight: Font.Bold })
                    }
                }
            }

            Row {
                spacing: 32

                Repeater {
                    model: [
                        { key: "current", value: root.page.currentStreakText, name: "habitCurrentStreak" },
                        { key: "longest", value: root.page.longestStreakText, name: "habitLongestStreak" }
                    ]

                    Column {
                        id: figure

                        required property var modelData

                        spacing: 2

                        Text {
                            objectName: figure.modelData.name
                            text: figure.modelData.value
                            textFormat: Text.PlainText
                            color: root.theme.ink
                            font: root.theme.textFont("titleLarge", { weight: Font.Bold })
                        }
                        Text {
                            text: root.page.label(figure.modelData.key)
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font: root.theme.textFont("caption")
                        }
                    }
                }
            }

            Column {
                width: body.width
                visible: root.page.showsStrip
                spacing: 8

                Text {
                    text: root.page.label("activity")
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("sectionCaps")
                }

                Row {
                    id: strip

                    objectName: "habitWeekStrip"
                    width: body.width
                    spacing: (strip.width - 7 * 36) / 6

                    Repeater {
                        model: root.page.days

                        HabitDayCell {
                            required property var modelData
                            required property int index

                            objectName: modelData.key
                            theme: root.theme
                            day: modelData
                            habitColor: root.page.habit.ringColor !== undefined ? root.page.habit.ringColor : "#E2725B"
                            onTapped: root.page.tapDay(index)
                        }
                    }
                }
            }
        }
    }
}
