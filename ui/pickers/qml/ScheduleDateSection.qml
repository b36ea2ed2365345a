import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The day, time and duration section: the quick days, the month grid, then (with a day) the time
// choices, and (with a time) the duration choices.
Column {
    id: root

    required property WindowTheme theme
    required property SchedulePickerModel model

    spacing: 8
    padding: 12

    function focusDay() {
        month.focusDay();
    }

    ChoiceRow {
        objectName: "quickDays"
        width: root.width - 2 * root.padding
        theme: root.theme
        namePrefix: "quickDay"
        selectedKeys: root.model.litQuickDays
        choices: {
            const days = [{ key: "today", label: "Today" }, { key: "tomorrow", label: "Tomorrow" },
                          { key: "weekend", label: "Weekend" }]
            if (root.model.hasDate)
                days.push({ key: "none", label: "No date" })
            return days
        }
        onChosen: key => {
            if (key === "none") {
                root.model.clearDate()
                root.model.clearTime()
            } else {
                root.model.chooseQuickDay(key)
            }
        }
    }

    MonthDatePicker {
        id: month

        width: root.width - 2 * root.padding
        theme: root.theme
        selectedDate: root.model.date
        onDateSelected: date => root.model.setDate(date)
    }

    PickerSectionTitle {
        visible: root.model.hasDate
        theme: root.theme
        text: "TIME"
    }
    ChoiceRow {
        objectName: "timeChoices"
        visible: root.model.hasDate
        width: root.width - 2 * root.padding
        theme: root.theme
        namePrefix: "time"
        selectedKeys: root.model.hasTime ? [root.model.timePreset] : ["none"]
        choices: [{ key: "none", label: "All day" }, { key: "morning", label: root.model.morningLabel },
                  { key: "noon", label: "Noon" }, { key: "evening", label: root.model.eveningLabel },
                  { key: "custom", label: root.model.timePreset === "custom" ? root.model.timeText : "Custom" }]
        onChosen: key => root.model.chooseTime(key)
    }
    PickerTextButton {
        objectName: "clearTime"
        theme: root.theme
        visible: root.model.hasTime
        text: "Clear time"
        onClicked: root.model.clearTime()
    }

    PickerSectionTitle {
        visible: root.model.hasTime
        theme: root.theme
        text: "DURATION"
    }
    ChoiceRow {
        objectName: "durationChoices"
        visible: root.model.hasTime
        width: root.width - 2 * root.padding
        theme: root.theme
        namePrefix: "duration"
        selectedKeys: [root.model.durationPreset]
        choices: [{ key: "none", label: "None" }, { key: "fifteenMin", label: "15m" },
                  { key: "thirtyMin", label: "30m" }, { key: "oneHour", label: "1h" },
                  { key: "twoHours", label: "2h" },
                  { key: "custom", label: root.model.durationPreset === "custom" ? root.model.durationText : "Custom" }]
        onChosen: key => root.model.chooseDuration(key)
    }
    PickerTextButton {
        objectName: "clearDuration"
        theme: root.theme
        visible: root.model.durationText.length > 0
        text: "Clear duration"
        onClicked: root.model.clearDuration()
    }
}
