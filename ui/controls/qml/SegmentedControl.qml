pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// Single choice among text segments of equal width with a sliding indicator behind the chosen one.
// Controlled: it shows `value` and reports another choice through `chosen`; the caller passes the
// new value back. Left and Right move the choice while focused and stop at either end.
FocusScope {
    id: root

    required property WindowTheme theme
    // [{value, label, icon?}], two or more.
    property var options: []
    property var value
    property string label: ""
    // Segments are named prefix + value (for tests and tools that find them).
    property string segmentPrefix: "segment_"
    readonly property var optionValues: root.options.map(option => option.value)
    readonly property int selectedIndex: ControlsStyle.segmentSelectedIndex(root.optionValues, root.value)
    readonly property int count: root.options.length

    signal chosen(var value)

    // An option {value, label, enabled: false} is shown greyed and cannot be chosen.
    function choose(index: int) {
        if (root.options[index].enabled === false)
            return
        const next = root.options[index].value
        if (ControlsStyle.segmentChoiceReports(root.value, next))
            root.chosen(next)
    }

    implicitWidth: 240
    implicitHeight: ControlsStyle.segmentedControlHeight(root.theme.compact)
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: root.label

    Keys.onPressed: event => {
        const target = ControlsStyle.segmentKeyTarget(root.selectedIndex, root.count, event.key)
        event.accepted = target >= 0
        if (target >= 0)
            root.choose(target)
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.theme.surfaceSunken
    }

    Item {
        id: track

        anchors.fill: parent
        anchors.margins: 2

        Rectangle {
            objectName: "segmentIndicator"
            width: track.width / Math.max(1, root.count)
            height: track.height
            x: ControlsStyle.segmentIndicatorLeft(root.selectedIndex, root.count, track.width, width)
            radius: 6
            color: root.theme.surface
            border.width: 1
            border.color: root.theme.border

            Behavior on x {
                NumberAnimation {
                    duration: ControlsStyle.slideDuration(root.theme.reducedMotion)
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1]
                }
            }
        }
    }

    Row {
        id: segments

        x: 2
        width: root.width - 4
        height: root.height

        Repeater {
            model: root.options

            TextSegment {
                required property var modelData
                required property int index

                objectName: root.segmentPrefix + String(modelData.value)
                theme: root.theme
                label: modelData.label
                selected: index === root.selectedIndex
                enabled: modelData.enabled !== false
                opacity: enabled ? 1 : 0.4
                width: segments.width / Math.max(1, root.count)
                height: segments.height
                onClicked: root.choose(index)
            }
        }
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
    }
}
