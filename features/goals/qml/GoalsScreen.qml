pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Goals
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The goals screen: the header with the view switch, the sort menu and the show-completed switch; the
// add-goal row; the active top-level goals as a list or a grid; the completed goals with their
// figures when asked for; the empty state when there is nothing to show.
Item {
    id: root

    required property GoalsScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false

    signal searchRequested
    signal menuRequested

    readonly property bool grid: root.screen.viewMode === "grid"
    readonly property real contentWidth: Math.min(root.width - 32, 720)
    readonly property var figures: root.screen.completedFigures
    readonly property bool hasContent: root.screen.activeGoals.length > 0 || root.screen.showCompleted

    component HeaderButton: Pressable {
        id: button

        property string glyph
        property string caption
        property bool highlighted: false

        theme: root.theme
        minSize: 32
        borderRadius: 8
        hoverColor: root.theme.hoverOverlay

        Row {
            spacing: 4

            Text {
                visible: button.glyph !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: button.glyph
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
                color: button.highlighted ? root.theme.accent : root.theme.inkSecondary
            }
            Text {
                visible: button.caption !== ""
                anchors.verticalCenter: parent.verticalCenter
                rightPadding: 6
                text: button.caption
                textFormat: Text.PlainText
                color: button.highlighted ? root.theme.accent : root.theme.inkSecondary
                font: root.theme.textFont("labelLarge", { weight: button.highlighted ? Font.Bold : Font.Medium })
            }
        }
    }

    component Goals: Item {
        id: goals

        required property var cards

        width: root.contentWidth
        implicitHeight: root.grid ? cards.implicitHeight : list.implicitHeight

        Column {
            id: list

            visible: !root.grid
            width: goals.width
            spacing: 8

            Repeater {
                model: root.grid ? [] : goals.cards

                delegate: GoalCard {
                    id: row

                    required property var modelData
                    required property int index

                    width: list.width
                    goal: row.modelData
                    screen: root.screen
                    theme: root.theme

                    onDragged: distance => {
                        const moved = Math.round(distance / (row.height + 8))
                        root.screen.moveGoal(row.index, Math.max(0, Math.min(goals.cards.length - 1, row.index + moved)))
                    }
                }
            }
        }

        ResponsiveCardGrid {
            id: cards

            objectName: "goalsGrid"
            visible: root.grid
            width: goals.width
            aspectRatio: 0.85

            Repeater {
                model: root.grid ? goals.cards : []

                delegate: GoalGridCard {
                    id: cell

                    required property var modelData
                    required property int index

                    goal: cell.modelData
                    screen: root.screen
                    theme: root.theme

                    onDragged: (dx, dy) => {
                        const target = cell.index + Math.round(dy / (cell.height + 12)) * cards.columns
                                       + Math.round(dx / (cell.width + 12))
                        root.screen.moveGoal(cell.index, Math.max(0, Math.min(goals.cards.length - 1, target)))
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "goalsHeader"
        width: parent.width
        theme: root.theme
        title: "Goals"
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        actions: root.screen.state === "ready" ? headerActions : null
    }

    Component {
        id: headerActions

        Row {
            spacing: 4

            ViewModeSwitch {
                objectName: "goalsViewMode"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                value: root.grid
                onChosen: value => root.screen.setViewMode(value ? "grid" : "list")
            }
            HeaderButton {
                id: sortButton

                objectName: "goalsSort"
                glyph: "\ue164"
                caption: root.screen.sortLabel
                label: "Sort goals"
                tooltip: "Sort goals"
                highlighted: !root.screen.sortIsManual
                onActivated: {
                    const at = sortButton.mapToItem(null, 0, 0)
                    root.screen.openSortMenu(at.x, at.y, sortButton.width, sortButton.height)
                }
            }
            HeaderButton {
                objectName: "goalsShowCompleted"
                glyph: root.screen.showCompleted ? "\ue8f5" : "\ue8f4"
                label: root.screen.showCompleted ? "Hide completed goals" : "Show completed goals"
                tooltip: label
                onActivated: root.screen.toggleShowCompleted()
            }
        }
    }

    Text {
        visible: root.screen.state === "loading"
        anchors.centerIn: parent
        text: "Loading goals\u2026"
        textFormat: Text.PlainText
        color: root.theme.inkMuted
        font: root.theme.textFont("bodyMedium")
    }

    Column {
        visible: root.screen.state === "failed"
        anchors.centerIn: parent
        spacing: 12

        Text {
            width: Math.min(root.width - 48, 420)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screen.failureText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
        HeaderButton {
            anchors.horizontalCenter: parent.horizontalCenter
            caption: "Try again"
            label: "Try again"
            onActivated: root.screen.retry()
        }
    }

    Flickable {
        id: flick

        visible: root.screen.state === "ready"
        anchors.fill: parent
        anchors.topMargin: header.height
        contentWidth: width
        contentHeight: page.implicitHeight + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: page

            x: (flick.width - root.contentWidth) / 2
            y: 16
            width: root.contentWidth
            spacing: 16

            Pressable {
                id: addTile

                objectName: "addGoalTile"
                theme: root.theme
                width: page.width
                height: 44
                borderRadius: 12
                label: "Add a goal"

                onActivated: root.screen.addGoal()

                Row {
                    x: 12 - (addTile.width - width) / 2
                    width: addTile.width - 24
                    spacing: 10

                    Rectangle {
                        width: 24
                        height: 24
                        radius: 12
                        color: addTile.hovered ? Qt.alpha(root.theme.accent, 0.1) : "transparent"
                        border.width: 1
                        border.color: addTile.hovered ? root.theme.accent : root.theme.inkMuted

                        Text {
                            anchors.centerIn: parent
                            text: "+"
                            textFormat: Text.PlainText
                            color: addTile.hovered ? root.theme.accent : root.theme.inkMuted
                            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Add a goal"
                        textFormat: Text.PlainText
                        color: addTile.hovered ? root.theme.accent : root.theme.inkMuted
                        font: root.theme.textFont("bodyMedium")
                    }
                }
            }

            Goals {
                visible: root.hasContent
                cards: root.screen.activeGoals
            }

            Column {
                visible: root.screen.showCompleted && root.screen.completedGoals.length > 0
                width: page.width
                spacing: 12

                Row {
                    spacing: 8

                    Text {
                        text: "COMPLETED"
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("caption", { weight: Font.Bold, letterSpacing: 1 })
                    }
                    Rectangle {
                        width: completedCount.implicitWidth + 10
                        height: 18
                        radius: 9
                        color: root.theme.surfaceSunken

                        Text {
                            id: completedCount

                            anchors.centerIn: parent
                            text: root.screen.completedGoals.length
                            textFormat: Text.PlainText
                            color: root.theme.inkSecondary
                            font: root.theme.textFont("caption")
                        }
                    }
                }

                Row {
                    spacing: 16

                    Repeater {
                        model: [
                            { value: root.figures.thisMonth, label: "this month" },
                            { value: root.figures.averageDays, label: root.figures.averageLabel },
                            { value: root.figures.fastestDays, label: root.figures.fastestLabel }
                        ]

                        delegate: Column {
                            id: figure

                            required property var modelData

                            Text {
                                text: figure.modelData.value
                                textFormat: Text.PlainText
                                color: root.theme.ink
                                font: root.theme.textFont("titleLarge")
                            }
                            Text {
                                text: figure.modelData.label
                                textFormat: Text.PlainText
                                color: root.theme.inkMuted
                                font: root.theme.textFont("caption")
                            }
                        }
                    }
                }

                Goals {
                    cards: root.screen.completedGoals
                }
            }

            Column {
                visible: !root.hasContent
                objectName: "goalsEmptyState"
                width: page.width
                topPadding: 40
                spacing: 10

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "\ue153"
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 48
                    color: root.theme.inkMuted
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "No active goals"
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font: root.theme.textFont("titleLarge")
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Set a target and Quellory tracks the progress."
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("bodyMedium")
                }
                HeaderButton {
                    objectName: "goalsEmptyAdd"
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "\ue145"
                    caption: "Add goal"
                    label: "Add goal"
                    onActivated: root.screen.addGoal()
                }
            }
        }
    }
}
