import QtQuick
import Quellory.Settings.Home
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The settings of reminders, alerts, the icon badge and completion sounds: the permission notice
// while notifications are not allowed, then one section of rows. Every value and action is the
// model's; a chip row that is off ignores taps.
Column {
    id: root

    required property NotificationSettingsModel model
    required property WindowTheme theme

    NotificationPermissionBanner {
        width: root.width
        theme: root.theme
        model: root.model.banner
    }

    SettingsSection {
        objectName: "notificationSettingsSection"
        width: root.width
        theme: root.theme

        SwitchRow {
            objectName: "taskRemindersSwitch"
            width: parent.width
            theme: root.theme
            model: root.model.taskReminders
            title: "Task reminders"
            subtitle: "Notify before tasks are due."
        }
        SettingsChoiceChipRow {
            objectName: "defaultRemindersRow"
            theme: root.theme
            multiple: true
            title: "Default reminders"
            subtitle: "Timed tasks always notify at the set time, these add earlier reminders by default."
            options: root.model.defaultReminderChoices
            enabled: root.model.taskReminders.value
            isSelected: value => root.model.defaultReminderOffsets.indexOf(value) >= 0
            onChosen: value => root.model.toggleDefaultReminder(value)
        }
        SwitchRow {
            objectName: "deadlineRemindersSwitch"
            width: parent.width
            theme: root.theme
            model: root.model.deadlineReminders
            title: "Deadline reminders"
            subtitle: "Notify ahead of a deadline, and the morning after one is missed."
        }
        SettingsChoiceChipRow {
            objectName: "deadlineDaysRow"
            theme: root.theme
            multiple: true
            title: "Deadline reminder days"
            subtitle: "Which days to notify, ahead of each deadline."
            options: root.model.deadlineDayChoices
            enabled: root.model.deadlineReminders.value
            isSelected: value => root.model.deadlineDays.indexOf(value) >= 0
            onChosen: value => root.model.toggleDeadlineDay(value)
        }
        SettingsFieldRow {
            objectName: "deadlineTimeRow"
            theme: root.theme
            title: "Deadline reminder time"
            subtitle: "When deadline reminders arrive."

            SettingsTimeChip {
                theme: root.theme
                model: root.model.deadlineTime
            }
        }
        SwitchRow {
            objectName: "dailyNoteReminderSwitch"
            width: parent.width
            theme: root.theme
            model: root.model.dailyNoteReminder
            title: "Daily note reminder"
            subtitle: "Once a day, unless you've already written in today's note."
        }
        SettingsFieldRow {
            objectName: "dailyNoteTimeRow"
            theme: root.theme
            title: "Reminder time"
            subtitle: "When the daily note reminder arrives."

            SettingsTimeChip {
                theme: root.theme
                model: root.model.dailyNoteTime
            }
        }
        SwitchRow {
            objectName: "overdueAlertsSwitch"
            width: parent.width
            theme: root.theme
            model: root.model.overdueAlerts
            title: "Overdue alerts"
            subtitle: "Alert when tasks become overdue."
        }
        SwitchRow {
            objectName: "habitsInBadgeSwitch"
            visible: root.model.habitsRowShown
            width: parent.width
            theme: root.theme
            model: root.model.habitsInBadge
            title: "Habits in badge count"
            subtitle: "Add habits still to do today to the number on the app icon."
        }
        SwitchRow {
            objectName: "completionSoundsSwitch"
            width: parent.width
            theme: root.theme
            model: root.model.completionSounds
            title: "Completion sounds"
            subtitle: "Play a sound when you check something off."
        }
        SwitchRow {
            objectName: "eventRemindersSwitch"
            visible: root.model.eventRowsShown
            width: parent.width
            theme: root.theme
            model: root.model.eventReminders
            title: "Event reminders"
            subtitle: "Notify before calendar events start."
        }
        SettingsChoiceChipRow {
            objectName: "eventOffsetRow"
            visible: root.model.eventRowsShown
            theme: root.theme
            title: "Remind me before"
            subtitle: "How far ahead of an event to notify."
            options: root.model.eventOffsetChoices
            enabled: root.model.eventReminders.value
            isSelected: value => value === root.model.eventReminderOffset
            onChosen: value => root.model.chooseEventOffset(value)
        }
    }
}
