import QtQuick
import Quellory.Ui.Theme

// A habit's icon (when it has one) and title, at most two lines.
Row {
    id: line

    required property WindowTheme theme
    required property var habit
    property bool done: false

    spacing: 6

    Text {
        visible: line.habit.iconText.length > 0
        anchors.verticalCenter: parent.verticalCenter
        text: line.habit.iconText
        textFormat: Text.PlainText
        color: line.done ? line.theme.inkTertiary : line.theme.inkSecondary
        font.family: line.habit.iconFont.length > 0 ? line.habit.iconFont : line.theme.iconFontFamily
        font.pixelSize: 16
    }
    Text {
        objectName: "habitTitle"
        width: line.width - (line.habit.iconText.length > 0 ? 22 : 0)
        text: line.habit.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: line.done ? line.theme.inkTertiary : line.theme.ink
        font: line.theme.textFont("rowTitle")
    }
}
