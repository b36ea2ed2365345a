import QtQuick
import Quellory.Tasks.Row
import Quellory.Ui.Theme

// A header's progress indicator: done of total beside a small check that bursts once when the count
// first reaches the total.
Row {
    id: root

    required property WindowTheme theme
    property bool hidden: false
    property int done: 0
    property int total: 0
    readonly property CompletionBurstController burst: burstController

    spacing: 6
    visible: !hidden

    onHiddenChanged: progress.update(hidden, done, total)
    onDoneChanged: progress.update(hidden, done, total)
    onTotalChanged: progress.update(hidden, done, total)
    Component.onCompleted: progress.update(hidden, done, total)

    HeaderProgressBurst {
        id: progress

        // After the next frame, so the check shows its full state first.
        onBurstRequested: fireLater.restart()
    }

    Timer {
        id: fireLater

        interval: 0
        onTriggered: burstController.fire()
    }

    CompletionBurstController {
        id: burstController
    }

    CompletionBurst {
        controller: burstController
        size: 16
        color: root.theme.primary
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            width: 16
            height: 16
            radius: 8
            color: root.total > 0 && root.done >= root.total ? root.theme.primary : "transparent"
            border.width: 1.5
            border.color: root.total > 0 && root.done >= root.total ? root.theme.primary : root.theme.inkMuted
        }
    }

    Text {
        objectName: "progressText"
        anchors.verticalCenter: parent.verticalCenter
        text: root.done + "/" + root.total
        textFormat: Text.PlainText
        font: root.theme.textFont("caption", { weight: Font.Medium })
        color: root.theme.inkSecondary
    }
}
