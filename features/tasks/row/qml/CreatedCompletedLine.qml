import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Theme

// The foot of a task's details: when it was created and, once done, when it was completed. A
// repeating task's progress line (the details' own) goes above it through `recurrence`.
Column {
    id: root

    required property WindowTheme theme
    property date createdAt
    property date completedAt
    property Component recurrence: null

    spacing: 16

    Loader {
        active: root.recurrence !== null
        visible: active
        sourceComponent: root.recurrence
    }
    Text {
        objectName: "createdCompletedText"
        text: DateBadges.createdCompletedLine(root.createdAt, root.completedAt)
        textFormat: Text.PlainText
        color: root.theme.inkMuted
        font: root.theme.textFont("caption")
    }
}
