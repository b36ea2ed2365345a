import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The reminders section: with a time, the offsets before it as toggles; without one, why there
// are none.
Column {
    id: root

    required property WindowTheme theme
    required property SchedulePickerModel model

    spacing: 8
    padding: 12

    PickerSectionTitle {
        theme: root.theme
        text: "REMINDERS"
    }
    Text {
        visible: !root.model.hasTime
        width: root.width - 2 * root.padding
        wrapMode: Text.Wrap
        text: "Set a time to add reminders."
        textFormat: Text.PlainText
        font.family: root.theme.textFont("caption").family
        font.pixelSize: 11
        color: root.theme.inkSecondary
    }
    ChoiceRow {
        objectName: "reminderChoices"
        visible: root.model.hasTime
        width: root.width - 2 * root.padding
        theme: root.theme
        namePrefix: "reminder"
        selectedKeys: root.model.reminderKeys
        choices: [{ key: "15", label: "15m" }, { key: "30", label: "30m" }, { key: "60", label: "1h" },
                  { key: "1440", label: "1 day" }]
        onChosen: key => root.model.toggleReminderOffset(Number(key))
    }
}
