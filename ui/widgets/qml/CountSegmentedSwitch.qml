pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// "Tasks (n)" and "Notes (n)" side by side with an underline under the selected one; a segment
// dragged over the other swaps their order.
Item {
    id: root

    required property CountSegmentedSwitchViewModel model
    required property WindowTheme theme
    property color selectedColor: root.theme.ink
    property color unselectedColor: root.theme.inkTertiary

    implicitHeight: root.model.height

    Binding {
        target: root.model
        property: "width"
        value: root.width
    }
    Binding {
        target: root.model
        property: "reducedMotion"
        value: root.theme.reducedMotion
    }

    Repeater {
        model: 2

        Item {
            id: segment

            required property int index
            readonly property int place: segment.index
            readonly property bool isSelected: root.model.selectedPlace === segment.place

            // Where the segment stands in halves of the switch: a new width moves it at once, and only a
            // change of place (a drag, a drop) slides it.
            property real slot: root.model.segmentWidth > 0 ? root.model.lefts[segment.place] / root.model.segmentWidth
                                                            : segment.place

            objectName: "countSegment" + segment.place
            x: segment.slot * root.model.segmentWidth
            // The segment under the finger is drawn on top.
            z: root.model.dragged === segment.place ? 1 : 0
            width: root.model.segmentWidth
            height: root.model.height
            scale: root.model.scales[segment.place]

            Behavior on slot {
                NumberAnimation {
                    duration: root.model.moveDurations[segment.place]
                    easing.type: Easing.OutCubic
                }
            }
            Behavior on scale {
                NumberAnimation {
                    duration: root.theme.reducedMotion ? 0 : 150
                }
            }

            Column {
                anchors.centerIn: parent
                spacing: 6

                // One line, scaled down (never up) to fit the segment.
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(label.implicitWidth, segment.width)
                    height: label.implicitHeight

                    Text {
                        id: label

                        objectName: "countSegmentLabel" + segment.place
                        anchors.centerIn: parent
                        scale: label.implicitWidth > segment.width ? segment.width / label.implicitWidth : 1
                        text: root.model.labels[segment.place]
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        font: root.theme.textFont("labelLarge", { weight: segment.isSelected ? Font.Bold : Font.Medium })
                        color: segment.isSelected ? root.selectedColor : root.unselectedColor
                    }
                }

                Rectangle {
                    objectName: "countSegmentUnderline" + segment.place
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 2
                    radius: 1
                    width: root.model.segmentWidth >= 0 ? root.model.underlineWidth(label.implicitWidth) : 0
                    color: segment.isSelected ? root.selectedColor : "transparent"

                    Behavior on width {
                        NumberAnimation {
                            duration: root.theme.reducedMotion ? 0 : 200
                        }
                    }
                    Behavior on color {
                        ColorAnimation {
                            duration: root.theme.reducedMotion ? 0 : 200
                        }
                    }
                }
            }

            TapHandler {
                onTapped: root.model.tap(segment.place)
            }

            DragHandler {
                id: drag

                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                property real lastX: 0
                onActiveChanged: {
                    if (drag.active) {
                        drag.lastX = 0
                        root.model.dragStart(segment.place)
                    } else {
                        root.model.dragEnd()
                    }
                }
                onTranslationChanged: {
                    if (!drag.active)
                        return
                    root.model.dragUpdate(drag.translation.x - drag.lastX)
                    drag.lastX = drag.translation.x
                }
            }
        }
    }
}
