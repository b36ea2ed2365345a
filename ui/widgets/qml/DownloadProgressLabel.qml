import QtQuick
import Quellory.Ui.Widgets

// How far a download has come: its label with the percentage and a 6-high bar, the label above the
// bar (12 apart) or below it (8 apart). While the progress is unknown the bar runs back and forth.
Item {
    id: root

    required property WindowTheme theme
    // 0..1, or null while unknown.
    property var progress: null
    property string label
    // The label's font; null: 12 in the third ink.
    property var labelFont: null
    property color labelColor: root.theme.inkTertiary
    property bool labelFirst: true
    readonly property bool indeterminate: root.progress === null || root.progress === undefined
    readonly property string text: WidgetStyle.downloadProgressText(root.label, root.progress)

    readonly property int gap: WidgetStyle.downloadProgressGap(root.labelFirst)

    implicitWidth: label.implicitWidth
    implicitHeight: label.height + root.gap + bar.height

    Text {
        id: label

        objectName: "downloadProgressText"
        y: root.labelFirst ? 0 : bar.height + root.gap
        text: root.text
        textFormat: Text.PlainText
        color: root.labelColor
        font: root.labelFont !== null ? root.labelFont : root.theme.textFont("caption")
    }

    Rectangle {
        id: bar

        objectName: "downloadProgressBar"
        y: root.labelFirst ? label.height + root.gap : 0
        width: root.width
        height: 6
        radius: 4
        clip: true
        antialiasing: true
        color: root.theme.divider

        Rectangle {
            objectName: "downloadProgressFill"
            height: parent.height
            radius: 4
            color: root.theme.accent
            width: root.indeterminate ? parent.width * 0.3 : parent.width * Math.max(0, Math.min(1, root.progress))
            x: root.indeterminate ? sweep.position * (parent.width + width) - width : 0
        }

        QtObject {
            id: sweep

            property real position: 0
        }

        NumberAnimation {
            target: sweep
            property: "position"
            from: 0
            to: 1
            duration: 1200
            loops: Animation.Infinite
            running: root.indeterminate && root.visible && !root.theme.reducedMotion
        }
    }
}
