import QtQuick
import Quellory.Ui.Theme

// Stands where the calendar view of a day goes until the calendar screens exist; it shows the range
// the screen gives that view.
Rectangle {
    id: root

    required property WindowTheme theme
    required property date startDay
    required property int dayCount

    color: root.theme.surfaceSunken
    radius: 12

    Column {
        anchors.centerIn: parent
        spacing: 6
        Text {
            objectName: "calendarPlaceholder"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Calendar"
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Qt.formatDate(root.startDay, "dddd, MMM d") + (root.dayCount > 1 ? " + " + (root.dayCount - 1) : "")
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
    }
}
