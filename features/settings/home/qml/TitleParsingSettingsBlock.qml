pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Home
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "Reading the title": the switch, and while it is on the five time-of-day rows, the day-first
// switch and the week-end chooser. Everything it shows and changes is the model's.
Column {
    id: root

    required property TitleParsingSettingsModel model
    required property WindowTheme theme

    width: parent ? parent.width : implicitWidth
    spacing: 8

    Text {
        x: 20
        width: root.width - 40
        text: "Reading the title"
        textFormat: Text.PlainText
        font: root.theme.textFont("sectionCaps", { weight: Font.Bold })
        color: root.theme.inkSecondary
    }
    SettingsSwitchCard {
        objectName: "titleParsingSwitch"
        theme: root.theme
        title: "Read dates and repeats from the title"
        subtitle: "Typing \"tomorrow 5pm\" fills in the schedule as you go."
        switchValue: root.model.enabled
        onTapped: root.model.toggleEnabled()
    }
    Repeater {
        model: root.model.enabled ? root.model.timeSlots : []

        delegate: SettingsSwitchCard {
            id: slotCard
            required property var modelData
            required property int index

            objectName: "titleParsingSlot" + slotCard.index
            theme: root.theme
            title: slotCard.modelData.label
            subtitle: slotCard.modelData.time
            onTapped: root.model.pickSlotTime(slotCard.index)
        }
    }
    SettingsSwitchCard {
        objectName: "dayFirstSwitch"
        visible: root.model.enabled
        theme: root.theme
        title: "Day before month in typed dates"
        subtitle: root.model.dayFirstSubtitle
        switchValue: root.model.dayFirst
        onTapped: root.model.toggleDayFirst()
    }
    CardBox {
        objectName: "weekEndsOnChooser"
        visible: root.model.enabled
        x: 20
        width: root.width - 40
        height: chooser.implicitHeight
        theme: root.theme

        SettingsChoiceChipRow {
            id: chooser
            x: 16
            width: parent.width - 32
            theme: root.theme
            title: "Week ends on"
            subtitle: "\"End of week\" means this day."
            options: root.model.weekEndChoices
            isSelected: value => value === root.model.weekEndsOn
            onChosen: value => root.model.chooseWeekEnd(value)
        }
    }
}
