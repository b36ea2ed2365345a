pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The list / grid pair of icon segments ("List view", "Grid view") with a sliding indicator.
// Controlled like SegmentedControl: `value` true is the grid, `chosen` reports another choice.
FocusScope {
    id: root

    required property WindowTheme theme
    property bool value: false
    readonly property real segmentWidth: ControlsStyle.viewModeSegmentWidth(root.theme.compact)
    readonly property var options: [
        {value: false, glyph: ControlIcons.listView, label: "List view", mirrored: true},
        {value: true, glyph: ControlIcons.gridView, label: "Grid view", mirrored: false}
    ]
    readonly property int selectedIndex: ControlsStyle.segmentSelectedIndex([false, true], root.value)

    signal chosen(bool value)

    function choose(index: int) {
        const next = root.options[index].value
        if (ControlsStyle.segmentChoiceReports(root.value, next))
            root.chosen(next)
    }

    implicitWidth: 2 * root.segmentWidth + 4
    implicitHeight: ControlsStyle.segmentedControlHeight(root.theme.compact)
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Grouping
    Accessible.name: "View mode"

    Keys.onPressed: event => {
        const target = ControlsStyle.segmentKeyTarget(root.selectedIndex, 2, event.key)
        event.accepted = target >= 0
        if (target >= 0)
            root.choose(target)
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.theme.surfaceSunken
    }

    Rectangle {
        objectName: "segmentIndicator"
        x: root.selectedIndex * root.segmentWidth + 2
        y: 2
        width: root.segmentWidth
        height: root.height - 4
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

    Row {
        x: 2
        height: root.height

        Repeater {
            model: root.options

            IconSegment {
                id: segment

                required property var modelData
                required property int index

                objectName: "segment_" + index
                theme: root.theme
                glyph: modelData.glyph
                label: modelData.label
                selected: index === root.selectedIndex
                width: root.segmentWidth
                height: root.height
                // The list glyph reads the other way in right-to-left text.
                transform: Scale {
                    origin.x: root.segmentWidth / 2
                    xScale: segment.modelData.mirrored && Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
                }
                onClicked: root.choose(index)
            }
        }
    }

    FocusRing {
        theme: root.theme
        shown: root.activeFocus
    }
}
