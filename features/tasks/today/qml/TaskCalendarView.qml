pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme

// The calendar layout of a day screen: a column per day of the screen's range with its title, a
// strip of the day's all-day items, and a 24-hour grid (opened at 8:00) on which the timed tasks
// and events stand by their start and length, overlapping ones side by side. A click on a free
// place of a day adds a task on that day; a click on a task opens it, on an event its meeting note.
Rectangle {
    id: root

    required property TodayScreenModel screen
    required property WindowTheme theme

    readonly property int hourHeight: 48
    readonly property int gutter: 52
    readonly property var columns: root.screen.calendarColumns
    readonly property real columnWidth: (root.width - root.gutter) / Math.max(1, root.columns.length)
    // The all-day strip as tall as the fullest day's chips.
    readonly property int allDayRows: {
        let most = 0;
        for (const column of root.columns)
            most = Math.max(most, column.allDay.length);
        return most;
    }

    // The day of an ISO date ("2024-03-06") at local midnight.
    function dayOf(iso: string): date {
        const parts = iso.split("-");
        return new Date(Number(parts[0]), Number(parts[1]) - 1, Number(parts[2]));
    }

    function openItem(item: var) {
        if (item.kind === "task")
            root.screen.openTask(item.id);
        else
            root.screen.openCalendarEvent(item.id);
    }

    objectName: "calendarView"
    color: root.theme.surfaceSunken
    radius: 12
    clip: true

    component ItemBox: Rectangle {
        id: box

        required property var item

        radius: 6
        color: box.item.kind === "task" ? root.theme.accentTint : root.theme.selectionFill
        border.width: 1
        border.color: box.item.kind === "task" ? root.theme.accent : root.theme.border
        Accessible.role: Accessible.Button
        Accessible.name: box.item.title

        Text {
            x: 6
            y: 2
            width: box.width - 12
            height: box.height - 4
            text: box.item.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, Math.floor((box.height - 4) / 16))
            font: root.theme.textFont("caption")
            color: root.theme.ink
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openItem(box.item)
        }
    }

    // The day titles.
    Row {
        id: titles

        x: root.gutter
        Repeater {
            model: root.columns

            delegate: Item {
                id: title

                required property var modelData

                width: root.columnWidth
                height: 40

                Text {
                    objectName: "calendarDayTitle_" + title.modelData.day
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: title.modelData.title + "  " + title.modelData.shortDate
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    width: title.width - 16
                    font: root.theme.textFont("rowTitle", { weight: Font.DemiBold })
                    color: root.theme.ink
                }
            }
        }
    }

    // The all-day strip.
    Item {
        id: allDay

        y: titles.height
        width: root.width
        height: root.allDayRows > 0 ? root.allDayRows * 24 + 6 : 0
        visible: root.allDayRows > 0

        Text {
            x: 6
            y: 6
            width: root.gutter - 10
            text: "All day"
            textFormat: Text.PlainText
            font: root.theme.textFont("micro")
            color: root.theme.inkSecondary
        }
        Row {
            x: root.gutter
            Repeater {
                model: root.columns

                delegate: Column {
                    id: strip

                    required property var modelData

                    width: root.columnWidth
                    topPadding: 3
                    spacing: 2
                    Repeater {
                        model: strip.modelData.allDay

                        delegate: ItemBox {
                            required property var modelData

                            objectName: "calendarAllDay_" + modelData.id
                            item: modelData
                            x: 4
                            width: strip.width - 8
                            height: 22
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        y: allDay.y + allDay.height
        width: root.width
        height: 1
        color: root.theme.divider
    }

    Flickable {
        id: grid

        objectName: "calendarGrid"
        y: allDay.y + allDay.height + 1
        width: root.width
        height: root.height - y
        contentHeight: 24 * root.hourHeight
        // Room for the first and last hour's labels.
        topMargin: 8
        bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Component.onCompleted: grid.contentY = Math.min(8 * root.hourHeight - 10,
                                                        grid.contentHeight + grid.bottomMargin - grid.height)

        Repeater {
            model: 24

            delegate: Item {
                id: hour

                required property int index

                y: hour.index * root.hourHeight
                width: grid.width
                height: root.hourHeight

                Rectangle {
                    x: root.gutter
                    width: parent.width - root.gutter
                    height: 1
                    color: root.theme.divider
                }
                Text {
                    x: 6
                    y: -6
                    visible: hour.index > 0
                    text: (hour.index < 10 ? "0" : "") + hour.index + ":00"
                    textFormat: Text.PlainText
                    font: root.theme.textFont("micro")
                    color: root.theme.inkSecondary
                }
            }
        }

        Repeater {
            model: root.columns

            delegate: Item {
                id: column

                required property var modelData
                required property int index

                objectName: "calendarColumn_" + column.modelData.day
                x: root.gutter + column.index * root.columnWidth
                width: root.columnWidth
                height: grid.contentHeight

                Rectangle {
                    visible: column.index > 0
                    width: 1
                    height: parent.height
                    color: root.theme.divider
                }
                // A free place of the day: a new task on that day.
                MouseArea {
                    objectName: "calendarAdd_" + column.modelData.day
                    anchors.fill: parent
                    enabled: root.screen.canAddTask
                    // The slot's time, to the quarter hour above the pointer.
                    onClicked: mouse => root.screen.addTaskOn(root.dayOf(column.modelData.day),
                                                              Math.floor(mouse.y / root.hourHeight * 4) * 15)
                }
                Repeater {
                    model: column.modelData.timed

                    delegate: ItemBox {
                        required property var modelData

                        readonly property real laneWidth: (column.width - 8) / column.modelData.laneCount

                        objectName: "calendarItem_" + modelData.id
                        item: modelData
                        x: 4 + modelData.lane * laneWidth
                        y: modelData.start / 60 * root.hourHeight + 1
                        width: laneWidth - 2
                        height: Math.max(18, modelData.length / 60 * root.hourHeight - 2)
                    }
                }
            }
        }
    }
}
