pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Connections
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// "Found": the connections the service found lately, each under the item it concerns, to open,
// confirm or reject; a short note when nothing was found. Beside them (under them on a narrow
// window) the tasks and notes that need a home and the people with recent items.
Item {
    id: view

    required property FoundConnectionsModel model
    required property WindowTheme theme

    objectName: "foundView"

    Item {
        objectName: "foundLoading"
        visible: view.model.state === "loading"
        x: 20
        y: 8
        width: Math.min(view.width - 40, view.width >= 880 ? 980 : 600)

        Repeater {
            model: view.model.loadingSkeleton !== null ? [view.model.loadingSkeleton] : []

            FoundLoadingSkeleton {
                id: placeholder

                required property SkeletonLoaderModel modelData

                model: placeholder.modelData
                theme: view.theme
                wide: view.width >= 880
            }
        }
    }

    Column {
        objectName: "foundError"
        visible: view.model.state === "error"
        anchors.centerIn: parent
        width: Math.min(view.width - 40, 420)
        spacing: 12

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.model.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: view.theme.inkSecondary
            font: view.theme.textFont("rowTitle")
        }
        ThemedButton {
            objectName: "foundRetry"
            theme: view.theme
            kind: "outlined"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Retry"
            onClicked: view.model.retry()
        }
    }

    Flickable {
        id: scroller

        objectName: "foundScroller"
        anchors.fill: parent
        visible: view.model.state === "ready"
        contentWidth: width
        contentHeight: content.height + 88
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: content

            readonly property bool wide: scroller.width >= 880
            readonly property bool sideShown: !view.model.empty && (view.model.homeShown || view.model.peopleShown)

            x: 20
            y: 8
            width: Math.min(scroller.width - 40, content.wide ? 980 : 600)
            height: content.wide ? Math.max(main.height, side.height) : main.height + (content.sideShown ? side.height : 0)

            Column {
                id: main

                width: content.wide ? (content.width - 48) * 3 / 5 : content.width

                Column {
                    objectName: "foundEmpty"
                    visible: view.model.empty
                    width: Math.min(main.width, 520)
                    topPadding: 16
                    spacing: 8

                    Text {
                        width: parent.width
                        text: view.model.emptyHeading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: view.theme.ink
                        font: view.theme.textFont("panelTitle", { weight: Font.Bold })
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: view.model.emptyText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: view.theme.inkSecondary
                        font: view.theme.textFont("rowTitle")
                    }
                }

                DiscoveriesSectionHeader {
                    objectName: "foundHeading"
                    visible: !view.model.empty
                    theme: view.theme
                    compact: true
                    title: view.model.heading
                    count: view.model.countLabel
                    label: view.model.headingLabel
                }

                Text {
                    objectName: "foundNoneNote"
                    visible: !view.model.empty && view.model.noneNote.length > 0
                    width: main.width
                    topPadding: 8
                    bottomPadding: 8
                    text: view.model.noneNote
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: view.theme.inkTertiary
                    font: view.theme.textFont("caption")
                }

                Repeater {
                    model: view.model.groups

                    delegate: Column {
                        id: group

                        required property var modelData

                        objectName: group.modelData.key
                        width: main.width
                        topPadding: 8

                        ItemHeaderRow {
                            objectName: "foundHead:" + group.modelData.key
                            width: group.width
                            theme: view.theme
                            entry: group.modelData
                            rowStyle: "heading"
                            onActivated: view.model.openHead(group.modelData.key)
                        }

                        IndentedRows {
                            id: matches

                            width: group.width
                            theme: view.theme

                            Repeater {
                                model: group.modelData.rows

                                delegate: PossibleMatchRow {
                                    width: matches.rowWidth
                                    theme: view.theme
                                    onOpened: key => view.model.openMatch(key)
                                    onConfirmed: key => view.model.confirm(key)
                                    onRejected: key => view.model.reject(key)
                                }
                            }
                        }
                    }
                }

                Item {
                    visible: view.model.hasMore
                    width: main.width
                    height: 8
                }
                ThemedButton {
                    objectName: "foundShowMore"
                    visible: view.model.hasMore
                    theme: view.theme
                    kind: "outlined"
                    busy: view.model.loadingMore
                    text: "Show more possible matches"
                    Accessible.name: "Show more possible matches"
                    onClicked: view.model.showMore()
                }
            }

            Column {
                id: side

                objectName: "foundSide"
                visible: content.sideShown
                x: content.wide ? main.width + 48 : 0
                y: content.wide ? 0 : main.height
                width: content.wide ? (content.width - 48) * 2 / 5 : content.width

                NeedsAHomeSection {
                    width: side.width
                    model: view.model
                    theme: view.theme
                    firstSection: content.wide
                }
                MapStartPeopleSection {
                    id: peopleSection

                    width: side.width
                    model: view.model
                    theme: view.theme
                    firstSection: content.wide && !view.model.homeShown
                    viewTop: scroller.contentY - content.y - side.y - peopleSection.y
                    viewHeight: scroller.height
                    onRevealRequested: (top, span) => {
                        const y = content.y + side.y + peopleSection.y + top;
                        if (y < scroller.contentY)
                            scroller.contentY = y;
                        else
                            scroller.contentY = Math.min(y + span - scroller.height,
                                                         Math.max(0, scroller.contentHeight - scroller.height));
                    }
                }
            }
        }
    }
}
