pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Habits.Screen
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One habit: the back control and its actions, the ring with the progress, the streaks, and the week
// strip whose days check in a missed day or clear one.
Item {
    id: root

    required property HabitDetailModel page
    required property WindowTheme theme
    // The habit's connections panel at the page's end, when the window gives one.
    property Item connections: null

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

            HabitTextButton {
                theme: root.theme
                text: root.page.label("back")
                onActivated: root.page.back()
            }
            HabitTextButton {
                theme: root.theme
                text: root.page.label("retry")
                textColor: root.theme.accent
                onActivated: root.page.retry()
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
        HabitTextButton {
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            text: root.page.label("back")
            onActivated: root.page.back()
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
                id: header

                width: body.width
                spacing: 8

                BackIconButton {
                    id: backButton

                    objectName: "habitBack"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    tooltip: root.page.label("back")
                    customAction: true
                    onActivated: root.page.back()
                }
                Rectangle {
                    id: badge

                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 10
                    color: Qt.rgba(ringTint.r, ringTint.g, ringTint.b, 0.14)

                    readonly property color ringTint: root.page.habit.ringColor !== undefined ? root.page.habit.ringColor : "#E2725B"

                    Text {
                        anchors.centerIn: parent
                        text: root.page.habit.badgeIconText !== undefined ? root.page.habit.badgeIconText : ""
                        textFormat: Text.PlainText
                        color: badge.ringTint
                        font.family: root.page.habit.iconFont ? root.page.habit.iconFont : root.theme.iconFontFamily
                        font.pixelSize: 20
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: header.width - backButton.width - badge.width - editButton.width - moreButton.width - 4 * header.spacing
                    spacing: 2

                    Text {
                        objectName: "habitDetailTitle"
                        width: parent.width
                        text: root.page.habit.title !== undefined ? root.page.habit.title : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: root.theme.ink
                        font: root.theme.textFont("headlineSmall")
                    }
                    Text {
                        width: parent.width
                        text: root.page.habit.summary !== undefined ? root.page.habit.summary : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("bodyMedium")
                    }
                }
                HeaderGlyphButton {
                    id: editButton

                    objectName: "habitEdit"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    glyph: 0xE3C9
                    tooltip: root.page.label("editHint")
                    onActivated: root.page.edit()
                }
                HeaderGlyphButton {
                    id: moreButton

                    objectName: "habitMore"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    glyph: 0xE5D4
                    tooltip: root.page.label("moreHint")
                    onActivated: {
                        const at = moreButton.mapToItem(null, 0, moreButton.height)
                        root.page.openMore(at.x, at.y)
                    }
                }
            }

            Column {
                objectName: "habitPrompt"
                width: body.width
                visible: root.page.promptText !== ""
                spacing: 8

                Text {
                    objectName: "habitPromptText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.page.promptText
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("bodyMedium")
                }
                HabitPillButton {
                    objectName: "habitPromptCheckIn"
                    anchors.horizontalCenter: parent.horizontalCenter
                    theme: root.theme
                    glyph: "✓"
                    tint: badge.ringTint
                    text: root.page.promptAction
                    enabled: !root.page.promptBusy
                    onClicked: root.page.checkInForPromptDay()
                }
            }

            Row {
                spacing: 20

                HabitCheckinRing {
                    objectName: "habitDetailRing"
                    theme: root.theme
                    values: root.page.habit.title === undefined ? ({ fraction: 0, ringColor: "#E2725B", countText: "", countActive: false, ringLabel: "", ringName: "", hasToday: false }) : root.page.habit
                    diameter: 112
                    onTapped: root.page.tapRing()
                    onResetRequested: root.page.resetToday()
                    onMenuRequested: (x, y) => root.page.openRingMenu(x, y)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        objectName: "habitDetailProgress"
                        text: root.page.stateLine
                        textFormat: Text.PlainText
                        color: root.page.stateColor !== "" ? root.page.stateColor : root.theme.inkTertiary
                        font: root.theme.textFont("titleMedium", { weight: Font.Bold })
                    }
                    HabitPillButton {
                        objectName: "habitAddOne"
                        visible: root.page.addText !== ""
                        theme: root.theme
                        tint: badge.ringTint
                        text: root.page.addText
                        onClicked: root.page.addOne()
                    }
                    Row {
                        spacing: 4

                        HabitTextButton {
                            objectName: "habitLogAmount"
                            theme: root.theme
                            visible: root.page.showsLogAmount
                            text: root.page.label("logAmount")
                            onActivated: root.page.openLogSheet()
                        }
                        HabitTextButton {
                            objectName: "habitSkipToday"
                            theme: root.theme
                            visible: root.page.showsSkip
                            text: root.page.label("skipToday")
                            onActivated: root.page.skipToday()
                        }
                        HabitTextButton {
                            objectName: "habitUndoSkip"
                            theme: root.theme
                            visible: root.page.showsUndoSkip
                            text: root.page.label("undoSkip")
                            onActivated: root.page.resetToday()
                        }
                    }
                }
            }

            Row {
                width: body.width
                spacing: 12

                Repeater {
                    model: root.page.stats

                    Rectangle {
                        id: tile

                        required property var modelData

                        width: (body.width - 24) / 3
                        height: 72
                        radius: 12
                        color: root.theme.surfaceSunken
                        Accessible.role: Accessible.StaticText
                        Accessible.name: tile.modelData.spoken

                        Text {
                            id: tileIcon

                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.top: parent.top
                            anchors.topMargin: 12
                            text: root.theme.iconText(tile.modelData.icon)
                            textFormat: Text.PlainText
                            color: badge.ringTint
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 18
                        }
                        Column {
                            anchors.left: tileIcon.right
                            anchors.leftMargin: 8
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2

                            Row {
                                objectName: tile.modelData.name
                                readonly property string text: tile.modelData.value
                                spacing: 4

                                Text {
                                    id: tileNumber

                                    text: tile.modelData.number
                                    textFormat: Text.PlainText
                                    color: root.theme.ink
                                    font: root.theme.textFont("titleLarge", { weight: Font.Bold })
                                }
                                Text {
                                    anchors.baseline: tileNumber.baseline
                                    text: tile.modelData.unit
                                    textFormat: Text.PlainText
                                    color: root.theme.inkSecondary
                                    font: root.theme.textFont("caption")
                                }
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                text: tile.modelData.label
                                textFormat: Text.PlainText
                                color: root.theme.inkTertiary
                                font: root.theme.textFont("caption")
                            }
                        }
                    }
                }
            }

            ListSectionHeader {
                width: body.width
                theme: root.theme
                title: root.page.label("activity")
                insetLeft: 0
                insetRight: 0
                insetTop: 8
                insetBottom: 0
            }

            // A limit has no strip: its days are not caught up on.
            Column {
                width: body.width
                visible: root.page.showsStrip
                spacing: 8

                Row {
                    id: strip

                    // The day pressed from the keyboard: the days are made anew as its check-in goes
                    // through, and the new cell of that day takes the keys back.
                    property string keyedDay: ""

                    objectName: "habitWeekStrip"
                    width: body.width
                    spacing: (strip.width - 7 * 36) / 6

                    Repeater {
                        model: root.page.days

                        HabitDayCell {
                            id: dayCell

                            required property var modelData
                            required property int index

                            objectName: modelData.key
                            theme: root.theme
                            day: modelData
                            habitColor: root.page.habit.ringColor !== undefined ? root.page.habit.ringColor : "#E2725B"
                            onTapped: {
                                strip.keyedDay = dayCell.activeFocus ? dayCell.modelData.key : "";
                                root.page.tapDay(dayCell.index);
                            }
                            Component.onCompleted: {
                                const holder = dayCell.Window.activeFocusItem;
                                if (strip.keyedDay === dayCell.modelData.key && !(holder && holder.activeFocusOnTab))
                                    dayCell.forceActiveFocus(Qt.TabFocusReason);
                            }
                        }
                    }
                }
            }

            Item {
                width: body.width
                height: root.page.historyState === "error" ? 0 : history.implicitHeight
                visible: root.page.historyState !== "error"

                Rectangle {
                    anchors.fill: parent
                    visible: root.page.historyState === "loading"
                    radius: 8
                    color: root.theme.surfaceSunken
                    Accessible.name: "Loading this habit's history"
                }
                HabitHistoryGrid {
                    id: history

                    width: parent.width
                    visible: root.page.historyState === "data"
                    page: root.page
                    theme: root.theme
                    habitColor: badge.ringTint
                }
            }

            ListSectionHeader {
                width: body.width
                theme: root.theme
                title: root.page.label("reminders")
                insetLeft: 0
                insetRight: 0
                insetTop: 8
                insetBottom: 0
            }

            Flow {
                objectName: "habitReminders"
                width: body.width
                spacing: 8

                Repeater {
                    model: root.page.remindersState === "loading" ? 2 : 0

                    Rectangle {
                        width: 96
                        height: 36
                        radius: 18
                        color: root.theme.surfaceSunken
                    }
                }
                Repeater {
                    model: root.page.reminders

                    Rectangle {
                        id: chip

                        required property var modelData

                        objectName: "habitReminderChip"
                        width: chipRow.implicitWidth + 20
                        height: 36
                        radius: 18
                        color: root.theme.surfaceSunken
                        border.width: 1
                        border.color: root.theme.divider

                        Row {
                            id: chipRow

                            anchors.centerIn: parent
                            spacing: 6

                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "⏰"
                                textFormat: Text.PlainText
                                color: root.theme.inkTertiary
                                font: root.theme.textFont("bodySmall")
                            }
                            Text {
                                objectName: "habitReminderTime"
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.text
                                textFormat: Text.PlainText
                                color: root.theme.ink
                                font: root.theme.textFont("bodyMedium")
                            }
                            HeaderGlyphButton {
                                objectName: "habitReminderRemove"
                                anchors.verticalCenter: parent.verticalCenter
                                theme: root.theme
                                glyph: 0xE16A
                                glyphSize: 16
                                minSize: 28
                                tooltip: chip.modelData.removeLabel
                                onActivated: root.page.removeReminder(chip.modelData.id, chip.modelData.text)
                            }
                        }
                    }
                }
                HabitPillButton {
                    objectName: "habitAddReminder"
                    visible: root.page.remindersState !== "loading"
                    theme: root.theme
                    tint: badge.ringTint
                    text: root.page.label("addReminder")
                    onClicked: root.page.addReminder()
                }
            }

            Column {
                id: checkinsColumn

                objectName: "habitCheckins"
                width: body.width
                spacing: 8

                property bool collapsed: true

                ListSectionHeader {
                    id: checkinsHeader

                    objectName: "habitCheckinsHeader"
                    width: body.width
                    theme: root.theme
                    title: root.page.label("checkinsHeading")
                    count: root.page.checkinCount
                    collapsible: true
                    toggles: true
                    collapsed: checkinsColumn.collapsed
                    insetLeft: 0
                    insetRight: 0
                    insetTop: 8
                    insetBottom: 0
                    onToggled: checkinsColumn.collapsed = !checkinsColumn.collapsed
                }
                // Two text-like bars while the records load.
                Repeater {
                    model: !checkinsColumn.collapsed && root.page.checkinsLoader !== null ? [root.page.checkinsLoader] : []

                    delegate: SkeletonLines {
                        required property SkeletonLoaderModel modelData

                        objectName: "habitCheckinsLoading"
                        width: body.width
                        theme: root.theme
                        model: modelData
                        barWidths: [Math.min(220, body.width), Math.min(160, body.width)]
                        horizontalInset: 0
                        verticalInset: 4
                    }
                }
                Text {
                    visible: !checkinsColumn.collapsed && root.page.checkinsState === "data" && root.page.checkinCount === 0
                    text: root.page.label("noCheckins")
                    textFormat: Text.PlainText
                    color: root.theme.inkMuted
                    font: root.theme.textFont("bodyMedium")
                }
                Repeater {
                    model: checkinsColumn.collapsed || root.page.checkinsState !== "data" ? [] : root.page.checkins

                    Item {
                        id: logRow

                        required property var modelData

                        objectName: "habitCheckinRow"
                        width: body.width
                        height: 36

                        Text {
                            id: mark

                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            text: logRow.modelData.skipped ? "–" : "✓"
                            textFormat: Text.PlainText
                            color: logRow.modelData.skipped ? root.theme.inkMuted : badge.ringTint
                            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                        }
                        // The date and the undo button keep their width; the record's text takes the rest.
                        TrailingCappedRow {
                            x: mark.width + 10
                            width: logRow.width - x
                            height: logRow.height

                            Text {
                                objectName: "habitCheckinText"
                                text: logRow.modelData.text
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: logRow.modelData.skipped ? root.theme.inkTertiary : root.theme.ink
                                font: root.theme.textFont("bodyMedium", { italic: logRow.modelData.skipped })
                            }
                            Row {
                                objectName: "habitCheckinMeta"
                                leftPadding: 10
                                spacing: 10

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: logRow.modelData.dateText
                                    textFormat: Text.PlainText
                                    color: root.theme.inkTertiary
                                    font: root.theme.textFont("bodySmall")
                                }
                                HeaderGlyphButton {
                                    objectName: "habitCheckinUndo"
                                    anchors.verticalCenter: parent.verticalCenter
                                    theme: root.theme
                                    glyph: 0xE16A
                                    glyphSize: 16
                                    minSize: 28
                                    tooltip: root.page.label("undoCheckin")
                                    onActivated: root.page.undoCheckin(logRow.modelData.id)
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "habitCheckinsNote"
                    visible: !checkinsColumn.collapsed && root.page.checkinsNote !== ""
                    text: root.page.checkinsNote
                    textFormat: Text.PlainText
                    color: root.theme.inkMuted
                    font: root.theme.textFont("bodySmall")
                }
            }

            Item {
                id: connectionsSlot

                objectName: "habitConnectionsSlot"
                width: body.width
                height: root.connections ? root.connections.height : 0

                Binding {
                    when: root.connections !== null
                    root.connections.parent: connectionsSlot
                    root.connections.width: connectionsSlot.width
                }
            }
        }
    }
}
