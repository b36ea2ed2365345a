import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// The Today board's column of overdue tasks: "Overdue" in red, how many, then their cards. It takes
// no drops and has no placeholder.
Rectangle {
    id: root

    required property WindowTheme theme
    required property var column
    required property TodayScreenModel screen

    objectName: "boardColumn_Overdue"
    radius: 10
    color: root.theme.surfaceSunken
    border.width: 1
    border.color: root.theme.border

    Column {
        id: header

        x: 12
        y: 12
        width: root.width - 24
        spacing: 2

        Text {
            objectName: "columnTitle"
            width: header.width
            text: "Overdue"
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.theme.accent
            font: root.theme.textFont("rowTitle", { weight: Font.Medium })
        }
        Text {
            objectName: "columnCount"
            text: root.column.countLabel
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("caption")
        }
    }
    BoardCardList {
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        x: 8
        width: root.width - 16
        theme: root.theme
        openRows: root.column.rows
        screen: root.screen
    }
}
