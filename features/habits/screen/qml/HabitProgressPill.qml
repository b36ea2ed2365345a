import QtQuick
import Quellory.Ui.Theme

// The progress text on a rounded pill; over a limit in the accent tint with a border, complete in the
// success tint, otherwise sunken. Hidden for a daily yes/no habit that is not done.
Rectangle {
    id: pill

    required property WindowTheme theme
    required property var habit

    visible: pill.habit.pillShown
    width: visible ? label.implicitWidth + 16 : 0
    height: label.implicitHeight + 8
    radius: height / 2
    color: pill.habit.pillTone === "over" ? Qt.rgba(pill.theme.accent.r, pill.theme.accent.g, pill.theme.accent.b, 0.12)
         : pill.habit.pillTone === "complete" ? Qt.rgba(pill.theme.success.r, pill.theme.success.g, pill.theme.success.b, 0.12)
         : pill.theme.surfaceSunken
    border.width: pill.habit.pillTone === "over" ? 1 : 0
    border.color: pill.theme.accent
    Accessible.name: pill.habit.progressSpoken

    Text {
        id: label

        objectName: "habitProgress"
        anchors.centerIn: parent
        text: pill.habit.progress
        textFormat: Text.PlainText
        maximumLineCount: 2
        elide: Text.ElideRight
        color: pill.habit.pillTone === "plain" ? pill.theme.inkSecondary : pill.theme.ink
        font: pill.theme.textFont("labelSmall", { weight: Font.Bold })
    }
}
