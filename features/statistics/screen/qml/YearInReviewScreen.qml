pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Statistics.Screen
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The year in review: the header with the year menu, then the loading cards, the error, the empty
// year or the year's cards in one column at most 720 wide.
Item {
    id: root

    required property YearInReviewScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false
    // {"completed", "createdLine"}
    readonly property var hero: root.screen.hero

    signal searchRequested
    signal menuRequested

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    PageHeader {
        id: header

        objectName: "yearInReviewHeader"
        width: parent.width
        theme: root.theme
        showSearch: true
        sidebarCollapsed: root.sidebarCollapsed
        onSearchRequested: root.searchRequested()
        onMenuRequested: root.menuRequested()
        title: root.screen.title
        actions: Component {
            Row {
                spacing: 4

                HeaderIconButton {
                    objectName: "yearInReviewBack"
                    focus: true
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    glyph: ControlIcons.icon(0xF572)
                    tooltip: root.screen.label("back")
                    onActivated: root.screen.back()
                }
                HeaderIconButton {
                    id: yearButton

                    objectName: "yearMenuButton"
                    anchors.verticalCenter: parent.verticalCenter
                    theme: root.theme
                    glyph: ControlIcons.icon(0xEFA5)
                    tooltip: root.screen.label("chooseYear")
                    onActivated: {
                        const corner = yearButton.mapToItem(null, 0, 0)
                        root.screen.openYearMenu(corner.x, corner.y, yearButton.width, yearButton.height)
                    }
                }
            }
        }
    }

    Item {
        objectName: "yearInReviewLoading"
        x: Math.max(20, (root.width - width) / 2)
        y: header.height + 40
        width: Math.min(720, root.width - 40)
        visible: root.screen.state === "loading"

        Repeater {
            model: root.screen.loadingSkeleton !== null ? [root.screen.loadingSkeleton] : []

            SkeletonStatGrid {
                id: placeholder

                required property SkeletonLoaderModel modelData

                width: parent.width
                model: placeholder.modelData
                theme: root.theme
                count: 4
            }
        }
    }

    // The error and the empty year, centred in the space under the header.
    Item {
        id: below

        y: header.height
        width: parent.width
        height: parent.height - header.height

        Column {
            objectName: "yearInReviewError"
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 40)
            visible: root.screen.state === "error"
            spacing: 10

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.theme.iconText(0xE173)
                textFormat: Text.PlainText
                color: root.theme.accent
                font.family: root.theme.iconFontFamily
                font.pixelSize: 48
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.screen.label("errorTitle")
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleMedium", { weight: Font.Bold })
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.screen.label("errorMessage")
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }
            ThemedButton {
                objectName: "yearInReviewRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                kind: "filled"
                text: root.screen.label("retry")
                onClicked: root.screen.retry()
            }
        }

        Column {
            objectName: "yearInReviewEmpty"
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 40)
            visible: root.screen.state === "empty"
            spacing: 10

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.theme.iconText(0xF051F)
                textFormat: Text.PlainText
                color: root.theme.inkMuted
                font.family: root.theme.iconFontFamily
                font.pixelSize: 64
            }
            Text {
                objectName: "yearInReviewEmptyTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.screen.emptyTitle
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleMedium", { weight: Font.Bold })
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.screen.label("emptyMessage")
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }
        }
    }

    Flickable {
        id: flick

        objectName: "yearInReviewBody"
        y: header.height
        width: parent.width
        height: parent.height - header.height
        visible: root.screen.state === "data"
        contentHeight: cards.height + 80
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { theme: root.theme }

        FocusInView { flickable: flick }

        Column {
            id: cards

            readonly property int columns: root.screen.columns(cards.width)
            readonly property real tileWidth: (cards.width - (cards.columns - 1) * 12) / cards.columns

            x: Math.max(20, (flick.width - width) / 2)
            width: Math.min(720, flick.width - 40)
            spacing: 24

            // The hero: the year's completions on the fixed warm gradient.
            Rectangle {
                objectName: "yearHeroCard"
                width: cards.width
                height: hero.implicitHeight + 56
                radius: 20
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#B0432A" }
                    GradientStop { position: 1; color: "#8F3520" }
                }
                Accessible.role: Accessible.StaticText
                Accessible.name: (root.hero.completed ?? "") + " " + root.screen.label("tasksCompleted") + ", "
                                 + (root.hero.createdLine ?? "")

                Column {
                    id: hero

                    anchors.centerIn: parent
                    spacing: 6

                    Text {
                        objectName: "yearHeroCompleted"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.hero.completed ?? ""
                        textFormat: Text.PlainText
                        color: "white"
                        font: root.theme.textFont("displayMedium", { weight: Font.Black })
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.screen.label("tasksCompleted")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.9)
                        font: root.theme.textFont("bodyLarge", { weight: Font.Bold })
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: pill.implicitWidth + 24
                        height: pill.implicitHeight + 10
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, 0.18)

                        Text {
                            id: pill

                            anchors.centerIn: parent
                            text: root.hero.createdLine ?? ""
                            textFormat: Text.PlainText
                            color: "white"
                            font: root.theme.textFont("labelMedium", { weight: Font.Bold })
                        }
                    }
                }
            }

            Flow {
                objectName: "yearStatGrid"
                width: cards.width
                spacing: 12

                Repeater {
                    model: root.screen.tiles

                    CardBox {
                        id: statTile

                        required property var modelData

                        objectName: "yearStat_" + statTile.modelData.label
                        theme: root.theme
                        width: cards.tileWidth
                        height: tileColumn.implicitHeight + 32
                        Accessible.role: Accessible.StaticText
                        Accessible.name: statTile.modelData.value + " " + statTile.modelData.label

                        Column {
                            id: tileColumn

                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 4

                            Text {
                                text: root.theme.iconText(statTile.modelData.icon)
                                textFormat: Text.PlainText
                                color: statTile.modelData.tone === "positive" ? root.theme.success : root.theme.inkMuted
                                font.family: root.theme.iconFontFamily
                                font.pixelSize: 20
                            }
                            Text {
                                text: statTile.modelData.value
                                textFormat: Text.PlainText
                                color: statTile.modelData.tone === "positive" ? root.theme.success : root.theme.ink
                                font: root.theme.textFont("headlineSmall", { weight: Font.Bold })
                            }
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                text: statTile.modelData.label
                                textFormat: Text.PlainText
                                color: root.theme.inkSecondary
                                font: root.theme.textFont("bodySmall")
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "yearHighlights"
                visible: root.screen.highlights.length > 0
                width: cards.width
                spacing: 8

                Text {
                    text: root.screen.label("highlights")
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("sectionCaps")
                }
                CardBox {
                    theme: root.theme
                    width: cards.width
                    height: highlightRows.implicitHeight + 16

                    Column {
                        id: highlightRows

                        x: 16
                        y: 8
                        width: parent.width - 32

                        Repeater {
                            model: root.screen.highlights

                            Item {
                                id: highlight

                                required property var modelData

                                width: highlightRows.width
                                height: 40
                                Accessible.role: Accessible.StaticText
                                Accessible.name: highlight.modelData.label + ", " + highlight.modelData.value

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.theme.iconText(highlight.modelData.icon)
                                    textFormat: Text.PlainText
                                    color: root.theme.inkMuted
                                    font.family: root.theme.iconFontFamily
                                    font.pixelSize: 18
                                }
                                Text {
                                    x: 30
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 30 - value.width - 12
                                    elide: Text.ElideRight
                                    text: highlight.modelData.label
                                    textFormat: Text.PlainText
                                    color: root.theme.inkSecondary
                                    font: root.theme.textFont("bodyMedium")
                                }
                                Text {
                                    id: value

                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: highlight.modelData.value
                                    textFormat: Text.PlainText
                                    color: root.theme.ink
                                    font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                                }
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "yearTopProjects"
                visible: root.screen.topProjects.length > 0
                width: cards.width
                spacing: 8

                Text {
                    text: root.screen.label("topProjects")
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("sectionCaps")
                }
                CardBox {
                    theme: root.theme
                    width: cards.width
                    height: projectRows.implicitHeight + 8

                    Column {
                        id: projectRows

                        x: 4
                        y: 4
                        width: parent.width - 8

                        Repeater {
                            model: root.screen.topProjects

                            Pressable {
                                id: project

                                required property var modelData

                                objectName: "yearTopProject_" + project.modelData.rank
                                width: projectRows.width
                                height: 44
                                theme: root.theme
                                label: project.modelData.spoken
                                tooltip: root.screen.label("projectHint")
                                borderRadius: 8
                                hoverColor: root.theme.hoverOverlay
                                Accessible.description: root.screen.label("projectHint")
                                onActivated: root.screen.openProject(project.modelData.id)

                                Item {
                                    width: project.width
                                    height: project.height

                                    Text {
                                        x: 12
                                        width: 24
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: project.modelData.rank
                                        textFormat: Text.PlainText
                                        color: root.theme.inkMuted
                                        font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                                    }
                                    // The count keeps its width; the name takes the rest.
                                    TrailingCappedRow {
                                        x: 40
                                        width: parent.width - 40 - 12
                                        anchors.verticalCenter: parent.verticalCenter

                                        Text {
                                            objectName: "reviewProjectName"
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            text: project.modelData.name
                                            textFormat: Text.PlainText
                                            color: root.theme.ink
                                            font: root.theme.textFont("bodyMedium")
                                        }
                                        Text {
                                            objectName: "reviewProjectCount"
                                            leftPadding: 12
                                            text: project.modelData.count
                                            textFormat: Text.PlainText
                                            color: root.theme.inkSecondary
                                            font: root.theme.textFont("bodyMedium", { weight: Font.Bold })
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
