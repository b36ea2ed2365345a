import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A list row's entrance: it fades in and rises 10 px along a spring over 250 ms. The first ten rows
// of a new list start 25 ms apart; later rows appear at once. It runs once per row: the index is
// read when the row is made, and a row removed before its turn never starts.
Item {
    id: root

    required property WindowTheme theme
    property int index: 0
    // Milliseconds before the row enters; below 0 it appears at once. Lists with their own
    // stagger set it.
    property int delayMs: ControlIcons.entranceDelay(root.index)
    default property alias content: holder.data
    // The animation value, 0 to 1.
    property real progress: 0
    readonly property bool started: root.startedFlag
    // The delay the row waited for, -1 when it appeared at once.
    readonly property int startDelay: root.plannedDelay

    property bool startedFlag: false
    property int plannedDelay: -1

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Component.onCompleted: {
        root.plannedDelay = root.delayMs;
        if (root.plannedDelay < 0) {
            root.progress = 1;
            root.startedFlag = true;
            return;
        }
        delay.interval = root.plannedDelay;
        delay.start();
    }

    Timer {
        id: delay

        onTriggered: {
            root.startedFlag = true;
            if (root.theme.reducedMotion)
                root.progress = 1;
            else
                run.start();
        }
    }

    NumberAnimation {
        id: run

        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 250
    }

    Item {
        id: holder

        objectName: "entranceContent"
        anchors.fill: parent
        opacity: root.theme.reducedMotion ? 1 : ControlIcons.entranceOpacity(root.progress)
        transform: Translate {
            y: root.theme.reducedMotion ? 0 : ControlIcons.entranceOffset(root.progress)
        }
    }
}
