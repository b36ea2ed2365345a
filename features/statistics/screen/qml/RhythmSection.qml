pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Statistics.Screen
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The Rhythm section: the busiest hour, day and window, then the weekday-by-hour matrix or, without
// rhythm cells, the strip of the day's 24 hours.
Column {
    id: root

    required property WindowTheme theme
    // StatisticsScreenModel.rhythm
    required property var rhythm
    required property StatisticsScreenModel screen

    readonly property var strip: root.rhythm.strip ?? ({})

    function shadeColor(shade: int): color {
        return shade > 0 ? root.theme.intensityScale[shade - 1] : root.theme.hoverOverlay
    }

    spacing: 12

    CardBox {
        objectName: "rhythmSummary"
        theme: root.theme
        width: root.width
        height: summaryFlow.implicitHeight + 32

        Flow {
            id: summaryFlow

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 24

            Repeater {
                model: root.rhythm.summary ?? []

                Column {
                    id: item

                    required property var modelData

                    objectName: "rhythmItem_" + item.modelData.label
                    spacing: 2
                    Accessible.role: Accessible.StaticText
                    Accessible.name: item.modelData.label + ", " + item.modelData.value

                    Text {
                        text: item.modelData.label
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font: root.theme.textFont("caption")
                    }
                    Text {
                        text: item.modelData.value
                        textFormat: Text.PlainText
                        color: root.theme.ink
                        font: root.theme.textFont("bodyLarge", { weight: Font.Bold })
                    }
                }
            }
        }
    }

    CardBox {
        objectName: "rhythmCard"
        theme: root.theme
        width: root.width
        height: (root.rhythm.matrix === true ? matrix.implicitHeight : hours.implicitHeight) + 32

        // The matrix: the legend (or the selected cell's line), 8 points, the plot.
        Column {
            id: matrix

            objectName: "rhythmMatrix"
            x: 16
            y: 16
            width: parent.width - 32
            visible: root.rhythm.matrix === true
            spacing: 8

            Item {
                width: matrix.width
                height: 18

                Row {
                    visible: plot.selectedDay < 0
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Text {
                        text: root.screen.label("rhythmLess")
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter

                        Repeater {
                            model: root.theme.intensityScale

                            Item {
                                id: swatch

                                required property color modelData

                                width: 14
                                height: 9

                                Rectangle {
                                    x: 1
                                    width: 12
                                    height: 9
                                    radius: 2
                                    color: swatch.modelData
                                }
                            }
                        }
                    }
                    Text {
                        text: root.screen.label("rhythmMore")
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption")
                    }
                }
                Text {
                    objectName: "rhythmPeak"
                    visible: plot.selectedDay < 0 && text.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, matrix.width / 2)
                    elide: Text.ElideRight
                    text: root.rhythm.peak ?? ""
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("caption", { weight: Font.Bold })
                }
                Text {
                    objectName: "rhythmDetail"
                    visible: plot.selectedDay >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: matrix.width
                    elide: Text.ElideRight
                    text: plot.selectedDay >= 0 ? root.screen.rhythmDetail(plot.selectedDay, plot.selectedHour) : ""
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("caption", { weight: Font.Bold })
                }
            }

            RhythmMatrixPlot {
                id: plot

                objectName: "rhythmPlot"
                width: matrix.width
                height: implicitHeight
                shades: root.rhythm.shades ?? []
                scale: root.theme.intensityScale
                emptyColor: root.theme.hoverOverlay
                labelColor: root.theme.inkMuted
                labelFont: root.theme.textFont("micro")
                Accessible.role: Accessible.Graphic
                Accessible.name: root.rhythm.spoken ?? ""
            }
        }

        // Without rhythm cells: the strip of the day's hours, or a line when nothing was completed.
        Column {
            id: hours

            objectName: "hourStrip"
            x: 16
            y: 16
            width: parent.width - 32
            visible: root.rhythm.matrix !== true
            spacing: 6
            Accessible.role: Accessible.StaticText
            Accessible.name: root.strip.empty === true ? root.screen.label("stripEmpty") : root.screen.label("stripLabel")

            Text {
                objectName: "hourStripEmpty"
                visible: root.strip.empty === true
                text: root.screen.label("stripEmpty")
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }
            Text {
                visible: root.strip.empty !== true
                text: root.screen.label("stripHeading")
                textFormat: Text.PlainText
                color: root.theme.inkMuted
                font: root.theme.textFont("caption")
            }
            Row {
                id: cells

                readonly property real cellWidth: (hours.width - 23 * 2) / 24

                visible: root.strip.empty !== true
                spacing: 2

                Repeater {
                    model: root.strip.shades ?? []

                    Rectangle {
                        id: hourCell

                        required property int index
                        required property int modelData

                        objectName: "hourCell_" + hourCell.index
                        width: cells.cellWidth
                        height: cells.cellWidth
                        radius: 2
                        color: root.shadeColor(hourCell.modelData)
                        ToolTip.visible: cellMouse.containsMouse
                        ToolTip.text: root.strip.tooltips[hourCell.index]

                        MouseArea {
                            id: cellMouse

                            anchors.fill: parent
                            hoverEnabled: true
                        }
                    }
                }
            }
            Row {
                visible: root.strip.empty !== true
                spacing: 2

                Repeater {
                    model: root.strip.marks ?? []

                    Item {
                        id: mark

                        required property string modelData

                        width: cells.cellWidth
                        height: markText.implicitHeight

                        Text {
                            id: markText

                            width: Math.min(implicitWidth, 40)
                            fontSizeMode: Text.HorizontalFit
                            text: mark.modelData
                            textFormat: Text.PlainText
                            color: root.theme.inkMuted
                            font: root.theme.textFont("micro")
                        }
                    }
                }
            }
        }
    }
}
