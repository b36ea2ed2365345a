pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The board layout: its columns side by side (Overdue first when there is one), each with its
// title, its open rows and the day's completed rows, in snapping columns that page on narrow
// windows. Drop targets come with drag and drop.
SnappingColumns {
    id: root

    required property var columns
    property real rowHeight: 28

    count: root.columns.length
    density: "comfortable"

    Repeater {
        model: root.columns
        Rectangle {
            id: column
            required property var modelData
            objectName: "boardColumn_" + column.modelData.title
            width: root.columnWidth
            height: Math.max(body.implicitHeight + 16, 160)
            radius: 12
            color: root.theme.surfaceSunken

            Column {
                id: body
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 4
                Row {
                    spacing: 8
                    leftPadding: 8
                    bottomPadding: 4
                    Rectangle {
                        visible: column.modelData.kind === "overdue"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: root.theme.warning
                    }
                    Text {
                        text: column.modelData.title.toUpperCase()
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("sectionCaps")
                    }
                    Text {
                        visible: column.modelData.rows.length > 0
                        text: column.modelData.rows.length
                        textFormat: Text.PlainText
                        color: root.theme.inkTertiary
                        font: root.theme.textFont("caption")
                    }
                }
                Repeater {
                    model: column.modelData.rows
                    TaskRow {
                        required property QtObject modelData
                        width: body.width
                        row: modelData as TaskRowController
                        theme: root.theme
                        rowHeight: root.rowHeight
                    }
                }
                Repeater {
                    model: column.modelData.completedRows
                    TaskRow {
                        required property QtObject modelData
                        width: body.width
                        row: modelData as TaskRowController
                        theme: root.theme
                        rowHeight: root.rowHeight
                    }
                }
            }
        }
    }
}
