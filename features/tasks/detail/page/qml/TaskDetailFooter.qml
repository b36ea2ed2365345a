pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Detail
import Quellory.Tasks.Row
import Quellory.Ui.Theme

// The end of the task page's properties: the repeat progress of a repeating task (its summary, then
// the next occurrence, the end and the counts), then the details box with the creation and
// completion times under a divider; on a compact page the times share one line instead.
Column {
    id: footer

    required property TaskDetailPageModel page
    required property WindowTheme theme
    property bool compact: false

    spacing: 0

    Column {
        objectName: "taskRecurrenceProgress"
        visible: footer.page.repeats
        width: footer.width
        bottomPadding: 24
        spacing: 2

        Row {
            spacing: 6
            bottomPadding: 2

            Text {
                text: "\ue040"
                font.family: footer.theme.iconFontFamily
                textFormat: Text.PlainText
                font.pixelSize: 16
                color: footer.theme.ink
            }

            Text {
                objectName: "taskRecurrenceSummary"
                text: footer.page.recurrenceSummary
                textFormat: Text.PlainText
                font: footer.theme.textFont("bodyMedium")
                color: footer.theme.ink
            }
        }

        Repeater {
            model: footer.page.recurrenceLines

            delegate: Text {
                required property string modelData

                x: 22
                width: footer.width - 22
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: footer.theme.textFont("caption")
                color: footer.theme.inkSecondary
            }
        }
    }

    CreatedCompletedLine {
        visible: footer.compact
        width: footer.width
        theme: footer.theme
        createdAt: footer.page.createdAt
        completedAt: footer.page.completedAt
    }

    Column {
        visible: !footer.compact
        width: footer.width

        Rectangle {
            width: footer.width
            height: 1
            color: footer.theme.divider
        }

        Item {
            width: 1
            height: 16
        }

        Text {
            objectName: "taskCreatedText"
            width: footer.width
            text: footer.page.createdText
            textFormat: Text.PlainText
            font: footer.theme.textFont("labelMedium")
            color: footer.theme.inkMuted
        }

        Text {
            visible: footer.page.completedText !== ""
            width: footer.width
            topPadding: 4
            text: footer.page.completedText
            textFormat: Text.PlainText
            font: footer.theme.textFont("labelMedium")
            color: footer.theme.inkMuted
        }
    }
}
