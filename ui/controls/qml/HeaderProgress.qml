import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A page header's progress: "3 of 8" and an 80 x 5 bar filled by the done share (a done count past
// the total shows a full bar). While `loading` the row fades out over 200 ms but keeps its space,
// so the header does not move when the counts arrive. When the done count first comes up to the
// total, the completion burst around the bar plays once, after the frame that shows the full bar
// (never under reduced motion).
FadeVisibility {
    id: root

    property bool loading: false
    property int done: 0
    property int total: 0
    readonly property real fraction: ControlsStyle.headerProgressFraction(root.done, root.total)
    readonly property alias text: progressText.text
    // The burst around the bar.
    readonly property CompletionBurstController burst: burstController

    shown: !root.loading
    duration: 200
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // The three values change one binding at a time: the rule sees them together, once they settled.
    onLoadingChanged: countsSettle.restart()
    onDoneChanged: countsSettle.restart()
    onTotalChanged: countsSettle.restart()
    Component.onCompleted: burstRule.update(root.loading, root.done, root.total)

    Timer {
        id: countsSettle

        interval: 0
        onTriggered: burstRule.update(root.loading, root.done, root.total)
    }

    HeaderProgressBurst {
        id: burstRule

        onBurstRequested: burstLater.restart()
    }
    Timer {
        id: burstLater

        interval: 0
        onTriggered: burstController.fire()
    }
    CompletionBurstController {
        id: burstController

        reducedMotion: root.theme.reducedMotion
    }

    Row {
        id: row

        spacing: 10
        Accessible.role: Accessible.ProgressBar
        Accessible.name: progressText.text

        Text {
            id: progressText

            objectName: "headerProgressText"
            anchors.verticalCenter: parent.verticalCenter
            text: ControlsStyle.headerProgressText(root.done, root.total)
            textFormat: Text.PlainText
            // 12.5/700: pixel sizes are whole.
            font.family: root.theme.textFont("caption").family
            font.pixelSize: 12
            font.weight: Font.Bold
            lineHeight: 1.2
            color: root.theme.inkSoft
        }

        CompletionBurst {
            objectName: "headerProgressBurst"
            anchors.verticalCenter: parent.verticalCenter
            controller: burstController
            size: 80
            color: "#E2725B"

            Item {
                width: 80
                height: 5

                Rectangle {
                    objectName: "headerProgressTrack"
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.alpha(root.theme.ink, 0.08)
                }
                Rectangle {
                    objectName: "headerProgressFill"
                    width: parent.width * root.fraction
                    height: parent.height
                    radius: height / 2
                    color: "#E2725B"
                }
            }
        }
    }
}
