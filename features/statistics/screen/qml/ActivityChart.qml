pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// Tasks created (wide pale bars) and completed (narrow strong bars) per period, over a value axis;
// the legend gives way to the hovered or tapped period's figures. Without any task it says so.
Item {
    id: root

    required property WindowTheme theme
    // {"buckets", "max", "ticks", "spoken", "empty", "emptyTitle"}
    required property var activity
    required property string emptyMessage
    required property string completedLegend
    required property string createdLegend

    readonly property var buckets: root.activity.buckets ?? []
    readonly property int count: root.buckets.length
    readonly property real slot: root.count > 0 ? (root.width - 26) / root.count : 0
    readonly property real createdWidth: Math.max(2, Math.min(40, 0.72 * root.slot))
    readonly property real completedWidth: Math.max(2, Math.min(24, 0.56 * root.createdWidth))
    readonly property real barRadius: root.completedWidth >= 5 ? 2.5 : 1
    readonly property color completedColor: root.theme.success
    readonly property color createdColor: Qt.alpha(root.theme.ink, root.theme.dark ? 0.20 : 0.14)
    readonly property color highlightColor: Qt.alpha(root.theme.ink, root.theme.dark ? 0.10 : 0.07)
    // The period under the pointer or last tapped; -1 for none.
    property int selected: -1

    objectName: "activityChart"
    implicitHeight: (root.activity.empty ?? true) ? Math.max(150, emptyColumn.implicitHeight) : chart.implicitHeight

    function indexAt(x: real): int {
        const index = Math.floor((x - 26) / root.slot)
        return x - 26 >= 0 && root.slot > 0 && index < root.count ? index : -1
    }
    function barHeight(count: int): real {
        return Math.max(2, Math.min(150, 150 * Math.max(0, Math.min(1, count / root.activity.max))))
    }

    Column {
        id: emptyColumn

        objectName: "activityEmpty"
        visible: root.activity.empty ?? false
        anchors.centerIn: parent
        width: root.width
        spacing: 6

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.activity.emptyTitle ?? ""
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("bodyMedium")
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.emptyMessage
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("caption")
        }
    }

    Column {
        id: chart

        visible: !(root.activity.empty ?? true)
        width: root.width
        spacing: 12

        // The detail line of the selected period, else the legend.
        Item {
            width: chart.width
            height: 16

            Text {
                objectName: "activityDetail"
                visible: root.selected >= 0 && root.selected < root.count
                readonly property var bucket: visible ? root.buckets[root.selected] : null
                text: bucket ? bucket.detail + ": " + bucket.completed + " completed, " + bucket.created + " created" : ""
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("caption", { features: { "tnum": 1 } })
            }
            Row {
                visible: !(root.selected >= 0 && root.selected < root.count)
                spacing: 12

                Repeater {
                    model: [{ "color": root.completedColor, "label": root.completedLegend },
                            { "color": root.createdColor, "label": root.createdLegend }]

                    delegate: Row {
                        id: swatch

                        required property var modelData

                        spacing: 6

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 2
                            color: swatch.modelData.color
                        }
                        Text {
                            text: swatch.modelData.label
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("caption")
                        }
                    }
                }
            }
        }

        Item {
            id: plot

            width: chart.width
            height: 166
            Accessible.role: Accessible.Chart
            Accessible.name: root.activity.spoken ?? ""

            Repeater {
                model: root.activity.ticks ?? []

                delegate: Item {
                    id: tick

                    required property var modelData
                    readonly property real lineY: 150 - 150 * Math.max(0, Math.min(1, tick.modelData / root.activity.max))

                    Rectangle {
                        x: 26
                        y: tick.lineY
                        width: plot.width - 26
                        height: 1
                        color: root.highlightColor
                    }
                    Text {
                        x: 21 - implicitWidth
                        y: tick.lineY - 4.5
                        text: tick.modelData
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font: root.theme.textFont("micro")
                    }
                }
            }

            Repeater {
                model: root.buckets

                delegate: Item {
                    id: period

                    required property int index
                    required property var modelData
                    readonly property real centre: 26 + (period.index + 0.5) * root.slot

                    Rectangle {
                        visible: period.index === root.selected
                        x: 26 + period.index * root.slot
                        width: root.slot
                        height: 150
                        color: root.highlightColor
                    }
                    // Only the top corners are round: the bar's foot hides the lower ones.
                    Item {
                        visible: period.modelData.created > 0
                        x: period.centre - root.createdWidth / 2
                        y: 150 - height
                        width: root.createdWidth
                        height: root.barHeight(period.modelData.created)
                        clip: true

                        Rectangle {
                            width: parent.width
                            height: parent.height + root.barRadius
                            radius: root.barRadius
                            color: root.createdColor
                        }
                    }
                    Item {
                        visible: period.modelData.completed > 0
                        x: period.centre - root.completedWidth / 2
                        y: 150 - height
                        width: root.completedWidth
                        height: root.barHeight(period.modelData.completed)
                        clip: true

                        Rectangle {
                            width: parent.width
                            height: parent.height + root.barRadius
                            radius: root.barRadius
                            color: root.completedColor
                        }
                    }
                    Text {
                        visible: period.modelData.showLabel || period.index === root.selected
                        x: period.centre - implicitWidth / 2
                        y: 155
                        text: period.modelData.label
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font: root.theme.textFont("micro")
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onPositionChanged: mouse => {
                    const index = root.indexAt(mouse.x)
                    if (index !== root.selected)
                        root.selected = index
                }
                onExited: root.selected = -1
                onPressed: mouse => {
                    const index = root.indexAt(mouse.x)
                    root.selected = index === root.selected ? -1 : index
                }
            }
        }
    }
}
