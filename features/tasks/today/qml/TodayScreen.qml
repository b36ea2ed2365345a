pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Row
import Quellory.Tasks.Today

// The Today screen: the page header with the day's progress, then the body by the task list's
// state: placeholder rows while loading, the failure with Retry, or one lazily built list of group
// headers, task rows (each delegate keyed by its task id through the model) and the status item.
Rectangle {
    id: root

    required property TodayScreenModel screen
    required property var theme

    color: root.theme.background

    Column {
        id: header

        x: content.x
        width: content.width
        topPadding: 12
        bottomPadding: 14
        spacing: 2

        Row {
            x: 20
            width: parent.width - 40
            spacing: 12

            Text {
                objectName: "todayTitle"
                text: root.screen.title
                color: root.theme.ink
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            Text {
                objectName: "todayProgress"
                topPadding: 9
                visible: text.length > 0
                text: root.screen.progressText
                color: root.theme.inkTertiary
                font.pixelSize: 13
            }
        }
        Text {
            x: 20
            objectName: "todaySubtitle"
            text: root.screen.subtitle
            color: root.theme.inkSecondary
            font.pixelSize: 13
        }
    }

    Item {
        id: content

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 720)

        Column {
            objectName: "todayLoading"
            visible: root.screen.bodyState === "loading"
            y: header.height + 8
            x: 20
            spacing: 14
            Repeater {
                model: 5
                Rectangle {
                    required property int index
                    width: content.width - 40 - (index % 2) * 120
                    height: 14
                    radius: 7
                    color: root.theme.surfaceSunken
                }
            }
        }

        Column {
            objectName: "todayError"
            visible: root.screen.bodyState === "error"
            anchors.centerIn: parent
            spacing: 12
            Text {
                text: "Something went wrong."
                color: root.theme.ink
                font.pixelSize: 15
            }
            Text {
                text: "Retry"
                color: root.theme.accent
                font.pixelSize: 14
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.screen.retry()
                }
            }
        }

        ListView {
            id: list

            objectName: "todayList"
            visible: root.screen.bodyState === "data"
            anchors.fill: parent
            anchors.topMargin: header.height
            clip: true
            model: root.screen.itemModel
            boundsBehavior: Flickable.DragAndOvershootBounds
            reuseItems: false

            onDragEnded: if (list.contentY < -64) root.screen.pullToRefresh()

            delegate: Item {
                id: entry

                required property string kind
                required property string title
                required property int count
                required property bool collapsible
                required property bool collapsed
                required property bool dot
                required property string group
                required property QtObject row

                width: ListView.view.width
                height: entry.kind === "header" ? groupHeader.implicitHeight
                      : entry.kind === "row" ? rowColumn.height
                      : entry.kind === "gap" ? 16
                      : entry.kind === "spacer" ? 80
                      : statusBox.implicitHeight

                TodayGroupHeader {
                    id: groupHeader
                    visible: entry.kind === "header"
                    width: parent.width
                    theme: root.theme
                    title: entry.title
                    count: entry.count
                    collapsible: entry.collapsible
                    collapsed: entry.collapsed
                    dot: entry.dot
                    onToggled: root.screen.toggleGroup(entry.group)
                }

                // One row when the item is a task: the row needs its controller from the start.
                Column {
                    id: rowColumn
                    width: parent.width
                    Repeater {
                        model: entry.kind === "row" && entry.row ? [entry.row] : []
                        TaskRow {
                            required property QtObject modelData
                            width: rowColumn.width
                            row: modelData as TaskRowController
                            theme: root.theme
                        }
                    }
                }

                    Item {
                        id: statusBox
                        visible: entry.kind === "status"
                        width: parent.width
                        implicitHeight: root.screen.statusFillsScreen
                                        ? Math.max(list.height - 1, 120)
                                        : statusColumn.implicitHeight + 16
                        Column {
                            id: statusColumn
                            objectName: "todayStatus"
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.verticalCenter: root.screen.statusFillsScreen ? parent.verticalCenter : undefined
                            y: 16
                            spacing: 8
                            width: Math.min(parent.width - 40, 420)

                            Text {
                                objectName: "statusTitle"
                                width: parent.width
                                visible: text.length > 0
                                horizontalAlignment: Text.AlignHCenter
                                text: root.screen.statusTitle
                                color: root.theme.ink
                                font.pixelSize: 18
                                font.weight: Font.DemiBold
                            }
                            Text {
                                objectName: "statusMessage"
                                width: parent.width
                                horizontalAlignment: root.screen.statusKind === "habitsLine" ? Text.AlignLeft
                                                                                            : Text.AlignHCenter
                                wrapMode: Text.WordWrap
                                text: root.screen.statusMessage
                                color: root.theme.inkSecondary
                                font.pixelSize: 14
                                font.weight: Font.Medium
                            }
                            Rectangle {
                                objectName: "statusAction"
                                visible: root.screen.statusAddTask || root.screen.statusClearFilters
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: actionLabel.implicitWidth + 28
                                height: 32
                                radius: 8
                                color: root.theme.accent
                                Text {
                                    id: actionLabel
                                    anchors.centerIn: parent
                                    text: root.screen.statusClearFilters ? "Clear filters" : "+ Add task"
                                    color: root.theme.accentInk
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: if (root.screen.statusClearFilters) root.screen.clearFilters()
                                }
                            }
                        }
                    }
            }
        }
    }
}
