pragma ComponentBehavior: Bound

import QtQuick
import Quellory.CalendarScreen
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The month view: the weekday letters, six weeks of day cells with their marks, and under them the
// selected day's agenda (its events, then its tasks). An agenda row dragged onto a day cell moves
// there.
Flickable {
    id: root

    required property CalendarScreenModel screen
    required property WindowTheme theme

    readonly property var agenda: root.screen.agenda
    property string draggedKey: ""
    property string hoveredDate: ""

    objectName: "calendarMonthView"
    contentHeight: page.implicitHeight + 80
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    function markerColor(name: string): color {
        switch (name) {
        case "high":
            return root.theme.priorityHigh
        case "medium":
            return root.theme.priorityMedium
        case "low":
            return root.theme.priorityLow
        case "event":
            return "#3E5766"
        default:
            return root.theme.inkTertiary
        }
    }

    // The month cell under a point of this view, or "".
    function dateAt(x: real, y: real): string {
        const local = grid.mapFromItem(root.contentItem, x, y)
        const item = grid.childAt(local.x, local.y)
        return item && item.objectName.startsWith("monthDay_") ? item.objectName.substring(9) : ""
    }

    // Opens an agenda row: a task's page, an event's menu anchored on the row.
    function openRow(row: var, item: Item) {
        if (row.kind === "task") {
            root.screen.openTask(row.taskId)
        } else {
            const corner = item.mapToItem(null, 0, 0)
            root.screen.openEventMenu(row.itemKey, corner.x, corner.y, item.width, item.height)
        }
    }

    component DragRow: Item {
        id: dragRow

        required property var row

        width: page.width
        implicitHeight: 44
        objectName: "agendaRow_" + dragRow.row.itemKey
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: dragRow.row.timeText ? dragRow.row.title + ", " + dragRow.row.timeText : dragRow.row.title
        Accessible.onPressAction: root.openRow(dragRow.row, dragRow)
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                root.openRow(dragRow.row, dragRow)
                event.accepted = true
            }
        }

        FocusRing {
            theme: root.theme
            shown: dragRow.activeFocus
            radius: 6
        }

        Rectangle {
            x: 0
            y: 14
            width: 8
            height: 8
            radius: 4
            color: dragRow.row.kind === "event" ? dragRow.row.color : root.markerColor(dragRow.row.priority)
        }
        Column {
            x: 18
            width: parent.width - 18
            anchors.verticalCenter: parent.verticalCenter

            Text {
                width: parent.width
                text: dragRow.row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: root.theme.textFont("bodyMedium", { strikeout: dragRow.row.declined === true || dragRow.row.completed === true })
                color: dragRow.row.declined === true ? root.theme.inkMuted : root.theme.ink
            }
            Text {
                visible: text !== ""
                width: parent.width
                text: dragRow.row.timeText === undefined ? "" : dragRow.row.timeText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: root.theme.textFont("caption", { weight: Font.Medium })
                color: root.theme.inkSecondary
            }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            preventStealing: true
            property point pressedAt
            property bool dragging: false
            onPressed: mouse => { pressedAt = Qt.point(mouse.x, mouse.y); dragging = false }
            onPositionChanged: mouse => {
                if (!dragRow.row.draggable)
                    return
                if (!dragging && Math.abs(mouse.y - pressedAt.y) + Math.abs(mouse.x - pressedAt.x) < 6)
                    return
                dragging = true
                root.draggedKey = dragRow.row.itemKey
                const point = mapToItem(root.contentItem, mouse.x, mouse.y)
                const date = root.dateAt(point.x, point.y)
                root.hoveredDate = date !== "" && root.screen.acceptsMonthDay(root.draggedKey, date) ? date : ""
            }
            onReleased: mouse => {
                if (dragging) {
                    if (root.hoveredDate !== "")
                        root.screen.dropOnMonthDay(root.draggedKey, root.hoveredDate)
                    root.draggedKey = ""
                    root.hoveredDate = ""
                    dragging = false
                    return
                }
                root.openRow(dragRow.row, dragRow)
            }
        }
    }

    Column {
        id: page

        x: 20
        width: root.width - 40

        Row {
            width: page.width

            Repeater {
                model: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]

                delegate: SpokenText {
                    required property string modelData

                    width: page.width / 7
                    height: 20
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData.charAt(0)
                    Accessible.name: modelData
                    textFormat: Text.PlainText
                    font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                    color: root.theme.inkSecondary
                }
            }
        }

        Grid {
            id: grid

            objectName: "calendarMonthGrid"
            columns: 7

            Repeater {
                model: root.screen.monthCells

                delegate: Pressable {
                    id: cell

                    required property var modelData

                    objectName: "monthDay_" + modelData.date
                    width: page.width / 7
                    height: 48
                    theme: root.theme
                    label: modelData.spoken
                    tooltip: modelData.tooltip
                    borderRadius: 6
                    hoverColor: root.theme.hoverOverlay
                    onActivated: root.screen.tapMonthDay(modelData.date)

                    Rectangle {
                        width: cell.width - 4
                        height: cell.height - 4
                        radius: 6
                        color: root.hoveredDate === cell.modelData.date ? root.theme.accentTint
                               : cell.modelData.isSelected ? root.theme.selectionFill : "transparent"

                        Column {
                            anchors.centerIn: parent
                            spacing: 2

                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 24
                                height: 24
                                radius: 12
                                color: cell.modelData.isToday ? root.theme.accent : "transparent"

                                Text {
                                    anchors.centerIn: parent
                                    text: cell.modelData.day
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("labelMedium", { weight: Font.Bold })
                                    color: cell.modelData.isToday ? "white"
                                           : cell.modelData.inMonth ? root.theme.ink : root.theme.inkMuted
                                }
                            }
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 3
                                opacity: cell.modelData.inMonth ? 1 : 0.45

                                Repeater {
                                    model: cell.modelData.markers

                                    delegate: Rectangle {
                                        required property string modelData

                                        width: 5
                                        height: 5
                                        radius: 2.5
                                        color: root.markerColor(modelData)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: 1
            height: 16
        }

        Item {
            objectName: "dayPanelHeader"
            width: page.width
            height: 32

            SpokenText {
                id: agendaTitle

                objectName: "dayPanelTitle"
                heading: true
                anchors.verticalCenter: parent.verticalCenter
                text: root.agenda.title
                textFormat: Text.PlainText
                font: root.theme.textFont("titleMedium")
                color: root.theme.ink
            }
            SpokenText {
                objectName: "dayPanelCount"
                anchors.left: agendaTitle.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.agenda.countText
                textFormat: Text.PlainText
                font: root.theme.textFont("caption")
                color: root.theme.inkSecondary
            }
            Pressable {
                objectName: "dayPanelAddTask"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                label: "Add task"
                tooltip: "Add task"
                minSize: 28
                hoverColor: root.theme.hoverOverlay
                onActivated: root.screen.addTaskOn(root.agenda.date)

                Text {
                    text: root.theme.iconText(0xE145)
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 20
                    color: root.theme.inkSecondary
                }
            }
        }

        Item {
            width: 1
            height: 8
        }

        CalendarSyncBanner {
            width: page.width
            theme: root.theme
            problem: root.screen.syncBanner
            onActionRequested: root.screen.runSyncBannerAction()
        }

        SpokenText {
            objectName: "nothingScheduled"
            visible: root.agenda.empty === true
            width: page.width
            topPadding: 16
            bottomPadding: 16
            horizontalAlignment: Text.AlignHCenter
            text: "Nothing scheduled"
            textFormat: Text.PlainText
            font: root.theme.textFont("caption")
            color: root.theme.inkMuted
        }

        Repeater {
            model: root.agenda.events

            delegate: DragRow {
                required property var modelData

                row: modelData
            }
        }
        Repeater {
            model: root.agenda.tasks

            delegate: DragRow {
                required property var modelData

                row: modelData
            }
        }
    }
}
