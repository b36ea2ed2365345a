import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Pickers

// The reminders block: with a time, "Notifies at the set time", the offsets before it as toggles
// ("Remind earlier") and the clock times they fire at; without one, why there are none.
Column {
    id: root

    required property WindowTheme theme
    required property SchedulePickerModel model

    spacing: 6
    padding: 12

    Row {
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(0xF234)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 14
            color: root.model.hasTime ? "#3E5766" : root.theme.inkSecondary
        }
        Text {
            objectName: "remindersTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.hasTime ? "Notifies at the set time" : "Reminders"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            font: root.theme.textFont("caption", { weight: Font.Medium })
            color: root.theme.inkSecondary
        }
    }
    Text {
        x: 22
        visible: !root.model.hasTime
        width: root.width - 2 * root.padding - 22
        wrapMode: Text.Wrap
        text: "Set a time to enable reminders"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        font: root.theme.textFont("micro")
        color: root.theme.inkMuted
    }
    Text {
        x: 22
        visible: root.model.hasTime
        text: "Remind earlier"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        font: root.theme.textFont("micro", { weight: Font.Medium })
        color: root.theme.inkMuted
    }
    ChoiceRow {
        objectName: "reminderChoices"
        x: 22
        visible: root.model.hasTime
        width: root.width - 2 * root.padding - 22
        theme: root.theme
        namePrefix: "reminder"
        selectedKeys: root.model.reminderKeys
        choices: [{ key: "15", label: "15m" }, { key: "30", label: "30m" }, { key: "60", label: "1h" },
                  { key: "1440", label: "1 day" }]
        onChosen: key => root.model.toggleReminderOffset(Number(key))
    }
    Text {
        objectName: "reminderSummary"
        x: 22
        visible: root.model.hasTime && root.model.reminderSummary.length > 0
        text: root.model.reminderSummary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        font: root.theme.textFont("micro")
        color: root.theme.info
    }
}
