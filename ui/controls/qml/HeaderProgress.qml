import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A page header's progress: "3 of 8" and an 80 x 5 bar filled by the done share (a done count past
// the total shows a full bar). The row fades in and out over 200 ms with `hidden`. Items given as
// children sit over the bar: the page's completion burst, which the page fires on the header's own
// rule.
Row {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    property bool hidden: false
    property int done: 0
    property int total: 0
    readonly property real fraction: ControlsStyle.headerProgressFraction(root.done, root.total)
    readonly property alias text: progressText.text
    default property alias burstLayer: layer.data

    spacing: 10
    opacity: root.hidden ? 0 : 1
    visible: opacity > 0
    Accessible.role: Accessible.ProgressBar
    Accessible.name: progressText.text

    Behavior on opacity {
        NumberAnimation { duration: root.theme.reducedMotion ? 0 : 200 }
    }

    Text {
        id: progressText

        objectName: "headerProgressText"
        anchors.verticalCenter: parent.verticalCenter
        text: ControlsStyle.headerProgressText(root.done, root.total)
        textFormat: Text.PlainText
        font.family: root.fonts.caption.family
        // 12.5 px: pixel sizes are whole.
        font.pixelSize: 12
        font.weight: Font.Bold
        lineHeight: 1.2
        color: root.theme.inkSoft
    }

    Item {
        anchors.verticalCenter: parent.verticalCenter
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
        Item {
            id: layer

            anchors.centerIn: parent
            width: 80
            height: 80
        }
    }
}
