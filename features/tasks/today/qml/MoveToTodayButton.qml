import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The Overdue group's "Move to today": shown while some overdue task may still move.
Pressable {
    id: root

    required property MoveToTodayAction action

    objectName: "moveToTodayButton"
    visible: root.action.shown
    enabled: !root.action.busy
    label: "Move to today"
    borderRadius: 8
    minSize: 0
    hoverColor: root.theme.accentTint
    onActivated: root.action.run()

    Rectangle {
        width: moveLabel.implicitWidth
        height: moveLabel.implicitHeight
        radius: 8
        color: root.theme.subtleTint

        Text {
            id: moveLabel

            leftPadding: 8
            rightPadding: 8
            topPadding: 3
            bottomPadding: 3
            text: "Move to today"
            textFormat: Text.PlainText
            color: root.theme.accent
            font: root.theme.textFont("micro", { weight: Font.Bold })
        }
    }
}
