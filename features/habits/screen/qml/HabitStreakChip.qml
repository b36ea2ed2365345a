import QtQuick
import Quellory.Habits
import Quellory.Ui.Theme

// The streak icon and count beside a habit's schedule line; nothing below a streak of 1. It pulses
// when a milestone of its habit is announced.
Row {
    id: chip

    required property WindowTheme theme
    required property var habit
    required property string habitId
    property real popRun: 1

    visible: chip.habit.streak >= 1
    spacing: 2
    scale: HabitPieces.popScale(chip.popRun)
    Accessible.name: chip.habit.streakLabel

    // A streak milestone of this habit was announced.
    function pulse() {
        if (!chip.theme.reducedMotion)
            pop.restart();
    }

    NumberAnimation {
        id: pop

        target: chip
        property: "popRun"
        from: 0
        to: 1
        duration: 150
    }

    Text {
        text: chip.theme.iconText(0xE80E)
        textFormat: Text.PlainText
        color: chip.theme.celebration
        font.family: chip.theme.iconFontFamily
        font.pixelSize: 13
    }
    Text {
        objectName: "habitStreak"
        text: String(chip.habit.streak)
        textFormat: Text.PlainText
        color: chip.theme.inkSecondary
        font: chip.theme.textFont("micro", { weight: Font.Bold })
    }
}
