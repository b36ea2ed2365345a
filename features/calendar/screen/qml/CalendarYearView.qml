pragma ComponentBehavior: Bound

import QtQuick
import Quellory.CalendarScreen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The year view: the year's figures, twelve month cards shaded by completed (past) and scheduled
// (future) tasks, and the legend of both scales.
Flickable {
    id: root

    required property CalendarScreenModel screen
    required property WindowTheme theme

    readonly property var year: root.screen.year

    objectName: "calendarYearView"
    contentHeight: page.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    function shade(scale: string, step: int): color {
        if (step === 0)
            return Qt.alpha(root.theme.ink, 0.04)
        if (scale === "scheduled")
            return Qt.alpha(root.theme.info, [0, 0.25, 0.5, 0.8][step])
        return Qt.alpha(root.theme.success, [0, 0.3, 0.5, 0.75, 1][step])
    }

    component Stat: Column {
        id: stat

        property string value
        property string caption
        property color tone: root.theme.ink

        spacing: 2

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: stat.value
            textFormat: Text.PlainText
            font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
            color: stat.tone
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: stat.caption
            textFormat: Text.PlainText
            font: root.theme.textFont("sectionCaps")
            color: root.theme.inkSecondary
        }
    }

    component Divider: Rectangle {
        width: 1
        height: 28
        color: root.theme.divider
    }

    component Swatches: Row {
        id: swatches

        property string label
        property string scale
        property var steps: []

        spacing: 2

        Text {
            rightPadding: 2
            text: swatches.label
            textFormat: Text.PlainText
            font: root.theme.textFont("micro", { weight: Font.Medium })
            color: root.theme.inkSoft
        }
        Repeater {
            model: swatches.steps

            delegate: Rectangle {
                required property int modelData

                width: 10
                height: 10
                radius: 2
                color: root.shade(swatches.scale, modelData)
                border.width: 0.5
                border.color: Qt.alpha(color, 0.2)
            }
        }
    }

    // While the year's counts load: one block where the cards go.
    Rectangle {
        objectName: "calendarYearLoading"
        x: 20
        y: 12
        width: root.width - 40
        height: 320
        radius: 12
        visible: root.year.state === "loading"
        color: root.theme.hoverOverlay
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading this year"
    }

    Column {
        objectName: "calendarYearError"
        x: 20
        y: 48
        width: root.width - 40
        visible: root.year.state === "error"
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.theme.iconText(0xE000)
            textFormat: Text.PlainText
            color: root.theme.error
            font.family: root.theme.iconFontFamily
            font.pixelSize: 40
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "This year's figures did not load."
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("bodyLarge")
        }
        ThemedButton {
            objectName: "calendarYearRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            kind: "outlined"
            text: "Try again"
            onClicked: root.screen.retryYear()
        }
    }

    Column {
        id: page

        x: 20
        y: 12
        width: root.width - 40
        spacing: 16
        visible: root.year.state === "ready"

        Row {
            objectName: "yearStats"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Stat {
                objectName: "yearCompleted"
                value: root.year.completed ?? ""
                caption: "COMPLETED"
                tone: root.theme.accent
            }
            Divider {}
            Stat {
                value: root.year.streak ?? ""
                caption: "STREAK"
            }
            Divider {}
            Stat {
                value: root.year.best ?? ""
                caption: "BEST"
            }
            Divider {}
            Stat {
                value: root.year.average ?? ""
                caption: "AVG/DAY"
            }
        }

        ResponsiveCardGrid {
            id: months

            objectName: "yearMonths"
            width: page.width
            aspectRatio: 0.95

            Repeater {
                model: root.year.cards

                delegate: Pressable {
                    id: card

                    required property var modelData

                    readonly property real cellSide: (months.tileWidth - 12 - 9) / 7
                    readonly property bool daysTappable: card.cellSide >= (root.theme.compact ? 44 : 28)

                    objectName: "yearMonth_" + modelData.month
                    theme: root.theme
                    label: modelData.spoken
                    borderRadius: 10
                    hoverColor: root.theme.hoverOverlay
                    onActivated: root.screen.openMonth(modelData.month)

                    Rectangle {
                        width: card.width
                        height: card.height
                        radius: 10
                        color: "transparent"
                        border.width: card.modelData.isCurrent ? 1.5 : 0
                        border.color: root.theme.border

                        Column {
                            x: 6
                            y: 6
                            spacing: 3

                            Text {
                                text: card.modelData.label
                                textFormat: Text.PlainText
                                font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                                color: card.modelData.isCurrent ? root.theme.ink : root.theme.inkSecondary
                            }
                            Row {
                                spacing: 1.5

                                Repeater {
                                    model: ["M", "T", "W", "T", "F", "S", "S"]

                                    delegate: Text {
                                        required property string modelData

                                        width: card.cellSide
                                        horizontalAlignment: Text.AlignHCenter
                                        text: modelData
                                        textFormat: Text.PlainText
                                        font: root.theme.textFont("micro", { weight: Font.Bold })
                                        color: Qt.alpha(root.theme.inkSecondary, 0.7)
                                    }
                                }
                            }
                            Grid {
                                columns: 7
                                spacing: 1.5

                                Repeater {
                                    model: card.modelData.cells

                                    delegate: Rectangle {
                                        id: day

                                        required property var modelData

                                        objectName: modelData.blank ? "" : "yearDay_" + modelData.date
                                        width: card.cellSide
                                        height: card.cellSide
                                        radius: 2.5
                                        color: day.modelData.blank ? "transparent" : root.shade(day.modelData.scale, day.modelData.step)
                                        border.width: day.modelData.isToday === true ? 1.5 : 0
                                        border.color: root.theme.accent

                                        MouseArea {
                                            anchors.fill: parent
                                            enabled: !day.modelData.blank && card.daysTappable
                                            cursorShape: Qt.PointingHandCursor
                                            onClicked: root.screen.openDay(day.modelData.date)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Swatches {
                label: "Completed"
                scale: "completed"
                steps: [0, 1, 2, 3, 4]
            }
            Swatches {
                label: "Scheduled"
                scale: "scheduled"
                steps: [1, 2, 3]
            }
        }
    }
}
