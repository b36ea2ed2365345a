import QtQuick
import Quellory.Ui.Theme

// The journal streak and the daily-note reminder offer; compact on narrow windows. Nothing without
// either.
Item {
    id: root

    required property var sections
    required property WindowTheme theme

    signal offerAnswered

    objectName: "dailyNoteBar"
    visible: root.sections.dailyNoteShown
    implicitHeight: visible ? content.height + 12 : 0

    Column {
        id: content
        x: 20
        y: 6
        width: root.width - 40
        spacing: root.sections.narrowWindow ? 2 : 6

        Text {
            objectName: "journalStreak"
            visible: root.sections.streakText !== ""
            text: root.sections.streakText
            textFormat: Text.PlainText
            font: root.theme.textFont("caption", { weight: Font.Medium })
            color: root.theme.inkSecondary
        }
        Text {
            objectName: "reminderOffer"
            visible: root.sections.reminderOffer
            text: "Write again tomorrow?"
            font: root.theme.textFont("caption")
            color: root.theme.accent
            MouseArea {
                anchors.fill: parent
                onClicked: root.offerAnswered()
            }
        }
    }
}
