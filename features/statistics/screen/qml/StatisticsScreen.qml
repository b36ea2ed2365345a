pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Statistics.Screen
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The statistics page: the header, then the loading cards, the error, the empty page or the
// figures of the chosen range in one column at most 720 wide.
Item {
    id: root

    required property StatisticsScreenModel screen
    required property WindowTheme theme

    PageHeader {
        id: header

        objectName: "statisticsHeader"
        width: parent.width
        theme: root.theme
        title: root.screen.title
    }

    SkeletonStatGrid {
        objectName: "statisticsLoading"
        y: header.height + 40
        visible: root.screen.state === "loading"
        theme: root.theme
        count: 6
        Accessible.name: "Loading " + root.screen.label("loading")
    }

    Column {
        objectName: "statisticsError"
        x: 20
        y: header.height + 48
        width: parent.width - 40
        visible: root.screen.state === "error"
        spacing: 10

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.theme.iconText(0xE238)
            textFormat: Text.PlainText
            color: root.theme.accent
            font.family: root.theme.iconFontFamily
            font.pixelSize: 40
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.label("errorTitle")
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("bodyLarge")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.label("errorMessage")
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("bodySmall")
        }
        Button {
            objectName: "statisticsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screen.label("retry")
            onClicked: root.screen.retry()
        }
    }

    Flickable {
        id: flick

        objectName: "statisticsBody"
        y: header.height
        width: parent.width
        height: parent.height - header.height
        visible: root.screen.state === "data" || root.screen.state === "empty"
        contentHeight: body.height + 24 + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { theme: root.theme }

        Column {
            id: body

            x: Math.max(20, (flick.width - width) / 2)
            y: 24
            width: Math.min(720, flick.width - 40)
            spacing: 24

            CardBox {
                objectName: "statisticsEmpty"
                visible: root.screen.state === "empty"
                theme: root.theme
                width: body.width
                height: empty.implicitHeight + 48

                Column {
                    id: empty

                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 10

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.theme.iconText(0xF132)
                        textFormat: Text.PlainText
                        color: root.theme.inkMuted
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 40
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.screen.label("emptyTitle")
                        textFormat: Text.PlainText
                        color: root.theme.ink
                        font: root.theme.textFont("titleMedium", { weight: Font.Bold })
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.screen.label("emptyMessage")
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("bodyMedium")
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "statisticsGoToToday"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.screen.label("emptyAction")
                        onClicked: root.screen.goToToday()
                    }
                }
            }

            // The overview: the sentence, the level, the range and the range's figures.
            Column {
                objectName: "statisticsOverview"
                visible: root.screen.state === "data"
                width: body.width
                spacing: 16

                Text {
                    objectName: "statisticsInsight"
                    width: parent.width
                    text: root.screen.insight
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("bodyLarge", { weight: Font.Bold })
                    wrapMode: Text.Wrap
                }
                LevelCard {
                    visible: root.screen.hasLevel
                    theme: root.theme
                    width: parent.width
                    height: implicitHeight
                    level: root.screen.level
                }
                StatsRangeSelector {
                    theme: root.theme
                    width: parent.width
                    chips: root.screen.rangeChips
                    groupLabel: root.screen.label("rangeGroup")
                    onChosen: index => root.screen.chooseRange(index)
                }
                StatTileGroup {
                    objectName: "periodSummary"
                    theme: root.theme
                    width: parent.width
                    height: implicitHeight
                    wrapWidth: 460
                    tiles: root.screen.summaryTiles
                    spokenLabel: root.screen.summaryLabel
                }
            }

            StatsSection {
                objectName: "streaksSection"
                visible: root.screen.state === "data"
                theme: root.theme
                width: body.width
                title: root.screen.label("streaks")

                StatTileGroup {
                    objectName: "streakSummary"
                    theme: root.theme
                    width: body.width
                    height: implicitHeight
                    wrapWidth: 380
                    tiles: root.screen.streakTiles
                    spokenLabel: root.screen.streakLabel
                }
            }

            StatsSection {
                objectName: "achievementsBlock"
                visible: root.screen.state === "data" && root.screen.achievements.length > 0
                theme: root.theme
                width: body.width
                title: root.screen.label("achievementsTitle")

                AchievementsSection {
                    theme: root.theme
                    width: body.width
                    achievements: root.screen.achievements
                    footer: root.screen.achievementsFooter
                    columns: root.screen.achievementColumns(body.width)
                }
            }
        }
    }
}
