pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Statistics.Screen
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The statistics page: the header, then the loading cards, the error, the empty page or the
// figures of the chosen range in one column at most 720 wide.
Item {
    id: root

    required property StatisticsScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested
    // The page's one entrance, 0 to 1 over 600 ms, played the first time figures are shown.
    property real entrance: 0
    readonly property bool shown: root.screen.state === "data" || root.screen.state === "empty"

    // Block i fades in and slides up from i x 25 ms for 250 ms of the entrance (ease-out cubic).
    function entranceOf(index: int): real {
        if (root.theme.reducedMotion)
            return 1
        const start = Math.max(0, Math.min(1, index * 25 / 600))
        const end = Math.max(0, Math.min(1, (index * 25 + 250) / 600))
        const t = end > start ? Math.max(0, Math.min(1, (root.entrance - start) / (end - start))) : (root.entrance >= end ? 1 : 0)
        return 1 - Math.pow(1 - t, 3)
    }

    onShownChanged: {
        if (root.shown && root.entrance === 0)
            entranceAnimation.start()
    }
    Component.onCompleted: {
        if (root.shown)
            entranceAnimation.start()
    }

    NumberAnimation {
        id: entranceAnimation

        target: root
        property: "entrance"
        from: 0
        to: 1
        duration: 600
    }

    PageHeader {
        id: header

        objectName: "statisticsHeader"
        width: parent.width
        theme: root.theme
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        title: root.screen.title
        actions: Component {
            HeaderIconButton {
                objectName: "yearInReviewButton"
                theme: root.theme
                glyph: ControlIcons.icon(0xE122)
                tooltip: root.screen.label("yearInReview")
                onActivated: root.screen.openYearInReview()
            }
        }
    }

    Item {
        objectName: "statisticsLoading"
        y: header.height + 40
        width: parent.width
        visible: root.screen.state === "loading"

        Repeater {
            model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

            SkeletonStatGrid {
                id: placeholder

                required property SkeletonLoaderModel modelData

                model: placeholder.modelData
                theme: root.theme
                count: 6
            }
        }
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
        ThemedButton {
            objectName: "statisticsRetry"
            theme: root.theme
            kind: "outlined"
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
                opacity: root.entranceOf(0)
                transform: Translate { y: 10 * (1 - root.entranceOf(0)) }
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
                    ThemedButton {
                        objectName: "statisticsGoToToday"
                        theme: root.theme
                        kind: "filled"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.screen.label("emptyAction")
                        onClicked: root.screen.goToToday()
                    }
                }
            }

            // The overview: the sentence, the level, the range and the range's figures.
            Column {
                objectName: "statisticsOverview"
                opacity: root.entranceOf(0)
                transform: Translate { y: 10 * (1 - root.entranceOf(0)) }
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
                opacity: root.entranceOf(1)
                transform: Translate { y: 10 * (1 - root.entranceOf(1)) }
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
                objectName: "activitySection"
                opacity: root.entranceOf(2)
                transform: Translate { y: 10 * (1 - root.entranceOf(2)) }
                visible: root.screen.state === "data"
                theme: root.theme
                width: body.width
                title: root.screen.label("activityTitle")

                CardBox {
                    theme: root.theme
                    width: body.width
                    height: activityChart.implicitHeight + 32

                    ActivityChart {
                        id: activityChart

                        x: 16
                        y: 16
                        width: parent.width - 32
                        height: implicitHeight
                        theme: root.theme
                        activity: root.screen.activity
                        emptyMessage: root.screen.label("activityEmptyMessage")
                        completedLegend: root.screen.label("completedLegend")
                        createdLegend: root.screen.label("createdLegend")
                    }
                }
            }

            StatsSection {
                objectName: "rhythmBlock"
                opacity: root.entranceOf(3)
                transform: Translate { y: 10 * (1 - root.entranceOf(3)) }
                visible: root.screen.state === "data"
                theme: root.theme
                width: body.width
                title: root.screen.label("rhythmTitle")

                RhythmSection {
                    theme: root.theme
                    width: body.width
                    rhythm: root.screen.rhythm
                    screen: root.screen
                }
            }

            StatsSection {
                objectName: "projectsBlock"
                opacity: root.entranceOf(4)
                transform: Translate { y: 10 * (1 - root.entranceOf(4)) }
                visible: root.screen.state === "data"
                theme: root.theme
                width: body.width
                title: root.screen.label("projectsTitle")

                ProjectActivityList {
                    theme: root.theme
                    width: body.width
                    projects: root.screen.projects
                    projectHint: root.screen.label("projectHint")
                    moreHint: root.screen.label("moreHint")
                    moreLabel: hidden => root.screen.moreProjects(hidden)
                    onOpened: projectId => root.screen.openProject(projectId)
                }
            }

            StatsSection {
                objectName: "areasBlock"
                opacity: root.entranceOf(5)
                transform: Translate { y: 10 * (1 - root.entranceOf(5)) }
                visible: root.screen.state === "data"
                theme: root.theme
                width: body.width
                title: root.screen.label("areasTitle")

                AreasSection {
                    theme: root.theme
                    width: body.width
                    height: implicitHeight
                    areas: root.screen.areas
                    hint: root.screen.label("areaHint")
                    onOpened: areaId => root.screen.openArea(areaId)
                }
            }

            StatsSection {
                objectName: "goalsBlock"
                opacity: root.entranceOf(6)
                transform: Translate { y: 10 * (1 - root.entranceOf(6)) }
                visible: root.screen.state === "data"
                theme: root.theme
                width: body.width
                title: root.screen.label("goalsTitle")

                GoalsSection {
                    theme: root.theme
                    width: body.width
                    goals: root.screen.goals
                    emptyText: root.screen.label("goalsEmpty")
                    goalHint: root.screen.label("goalHint")
                    allGoalsHint: root.screen.label("allGoalsHint")
                    onOpened: goalId => root.screen.openGoal(goalId)
                    onAllOpened: root.screen.openAllGoals()
                }
            }

            StatsSection {
                objectName: "achievementsBlock"
                opacity: root.entranceOf(7)
                transform: Translate { y: 10 * (1 - root.entranceOf(7)) }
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
