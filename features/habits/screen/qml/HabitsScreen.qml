pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Habits.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The habits page: the header with today's progress, "Add a habit", then the active habits in their
// manual order (or the empty state). A row's ring checks in; the rest of the row opens the habit;
// its handle drags it into a new place.
Item {
    id: root

    required property HabitsScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested

    PageHeader {
        id: header

        objectName: "habitsHeader"
        width: parent.width
        theme: root.theme
        title: root.screen.title
        done: root.screen.progressDone
        total: root.screen.progressTotal
        loading: root.screen.state === "loading"
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
    }

    Text {
        objectName: "habitsLoading"
        anchors.centerIn: parent
        visible: root.screen.state === "loading"
        text: root.screen.title
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("titleMedium")
    }

    Column {
        objectName: "habitsError"
        anchors.centerIn: parent
        visible: root.screen.state === "error"
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.errorText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        ThemedButton {
            theme: root.theme
            kind: "outlined"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.label("retry")
            onClicked: root.screen.retry()
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.topMargin: header.height
        visible: root.screen.state === "data"
        contentHeight: page.height + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: page

            x: Math.max(16, (flick.width - width) / 2)
            y: 24
            width: Math.min(720, flick.width - 32)
            spacing: 12

            Pressable {
                id: addRow

                objectName: "addHabitRow"
                theme: root.theme
                width: page.width
                height: 48
                borderRadius: 12
                hoverColor: root.theme.hoverOverlay
                label: root.screen.label("addHabit")
                onActivated: root.screen.addHabit()

                Rectangle {
                    width: addRow.width
                    height: addRow.height
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: root.theme.border
                }
                Row {
                    x: 16
                    height: addRow.height
                    spacing: 10

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.theme.iconText(0xE047)
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 20
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.screen.label("addHabit")
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("bodyMedium")
                    }
                }
            }

            Column {
                objectName: "habitsEmpty"
                width: page.width
                visible: root.screen.empty
                topPadding: 48
                spacing: 12

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.theme.iconText(0xEEDD)
                    textFormat: Text.PlainText
                    color: root.theme.inkMuted
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 64
                }
                CenteredMessageBlock {
                    width: page.width
                    topPadding: 0
                    theme: root.theme
                    title: root.screen.label("emptyTitle")
                    message: root.screen.label("emptyMessage")
                }
                ThemedButton {
                    objectName: "habitsEmptyAdd"
                    theme: root.theme
                    kind: "filled"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.screen.label("emptyAction")
                    onClicked: root.screen.addHabit()
                }
            }

            ListView {
                id: list

                objectName: "habitList"
                width: page.width
                height: contentHeight
                interactive: false
                spacing: 8
                model: root.screen.rows

                moveDisplaced: Transition {
                    NumberAnimation { properties: "y"; duration: root.theme.reducedMotion ? 0 : 160 }
                }

                delegate: HabitListRow {
                    id: habitRow

                    required property string key
                    required property var values
                    required property int index

                    objectName: "habitRow_" + key
                    width: list.width
                    theme: root.theme
                    habitId: key
                    habit: values
                    reorderLabel: root.screen.label("reorder")
                    onRingTapped: root.screen.tapRing(key)
                    onResetRequested: root.screen.resetToday(key)
                    onMenuRequested: (x, y) => root.screen.openRingMenu(key, x, y)
                    onOpened: root.screen.open(key)
                    onDropped: offset => root.screen.moveHabit(index, index + offset + (offset > 0 ? 1 : 0))

                    Connections {
                        target: root.screen
                        function onStreakMilestone(habitId: string) {
                            if (habitId === habitRow.key)
                                habitRow.pulseStreak();
                        }
                    }
                }
            }
        }
    }
}
