pragma ComponentBehavior: Bound

import QtQuick
import Quellory.CalendarScreen
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The day and multi-day timeline: the date header, the all-day strip, and a 24-hour grid with one
// column per day holding the events, task blocks and task markers where the model placed them. A
// block or marker dragged to another time, onto the all-day strip or a date lands there; the
// bottom edge of a block changes its length.
Item {
    id: root

    required property CalendarScreenModel screen
    required property WindowTheme theme

    readonly property var timeline: root.screen.timeline
    readonly property real hourHeight: root.timeline.hourHeight
    readonly property int dayCount: root.timeline.dayCount
    readonly property real columnWidth: Math.max(0, (root.width - 48) / Math.max(1, root.dayCount))
    readonly property bool compact: root.timeline.compact
    // The drag under way: the item's key, the pointer's offset in it and its true start's offset.
    property string draggedKey: ""
    property real grabY: 0
    property point pointer
    property int hoveredAllDay: -1
    readonly property var preview: root.screen.dragPreview
    readonly property Flickable hourGrid: grid

    objectName: "calendarTimeline"

    function blockColor(row: var): color {
        if (row.kind === "event")
            return row.color
        switch (row.priority) {
        case "high":
            return root.theme.priorityHigh
        case "medium":
            return root.theme.priorityMedium
        case "low":
            return root.theme.priorityLow
        default:
            return row.blockKind === "marker" ? root.theme.inkTertiary : root.theme.inkSecondary
        }
    }

    function columnIndexAt(x: real): int {
        const index = Math.floor((x - 48) / root.columnWidth)
        return index >= 0 && index < root.dayCount ? index : -1
    }

    // Follows the pointer (scene coordinates) with the dragged item: a time in a column, or a date
    // in the header or the all-day strip.
    function dragTo(scene: point) {
        root.pointer = root.mapFromItem(null, scene.x, scene.y)
        const index = root.columnIndexAt(root.pointer.x)
        const inGrid = gridArea.mapFromItem(null, scene.x, scene.y)
        root.hoveredAllDay = -1
        if (index < 0) {
            root.screen.clearHover()
            return
        }
        const date = root.timeline.days[index].date
        if (inGrid.y < 0) {
            root.screen.clearHover()
            root.hoveredAllDay = root.screen.acceptsAllDay(root.draggedKey, date) ? index : -1
            return
        }
        root.screen.hoverTime(root.draggedKey, date, inGrid.y + grid.contentY - root.grabY)
    }

    function dropAt(scene: point) {
        const local = root.mapFromItem(null, scene.x, scene.y)
        const index = root.columnIndexAt(local.x)
        const inGrid = gridArea.mapFromItem(null, scene.x, scene.y)
        const key = root.draggedKey
        root.draggedKey = ""
        root.hoveredAllDay = -1
        root.screen.clearHover()
        if (index < 0)
            return
        const date = root.timeline.days[index].date
        if (inGrid.y < 0)
            root.screen.dropOnAllDay(key, date)
        else
            root.screen.dropOnTime(key, date, inGrid.y + grid.contentY - root.grabY)
    }

    // What a draggable item does with the pointer: a tap runs `tapped`, a drag carries the item.
    component DragArea: MouseArea {
        id: area

        required property var row
        property real grabOffset: 0
        property bool dragging: false
        property point pressedAt

        signal tapped(real x, real y)

        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => { pressedAt = Qt.point(mouse.x, mouse.y); dragging = false }
        onPositionChanged: mouse => {
            if (!pressed || !area.row.draggable)
                return
            if (!dragging && Math.abs(mouse.y - pressedAt.y) + Math.abs(mouse.x - pressedAt.x) < 6)
                return
            if (!dragging) {
                dragging = true
                root.draggedKey = area.row.itemKey
                root.grabY = pressedAt.y - area.grabOffset
            }
            root.dragTo(mapToItem(null, mouse.x, mouse.y))
        }
        onReleased: mouse => {
            if (dragging) {
                dragging = false
                root.dropAt(mapToItem(null, mouse.x, mouse.y))
                return
            }
            area.tapped(mouse.x, mouse.y)
        }
        onCanceled: {
            dragging = false
            root.draggedKey = ""
            root.screen.clearHover()
        }
    }

    Row {
        id: headerRow

        objectName: "timelineHeader"
        width: root.width
        height: 56

        Item {
            width: 48
            height: 1
        }
        Repeater {
            model: root.timeline.days

            delegate: Pressable {
                id: dayCell

                required property var modelData
                required property int index

                objectName: "timelineDay_" + modelData.date
                width: root.columnWidth
                height: headerRow.height
                theme: root.theme
                label: modelData.spoken
                borderRadius: 6
                hoverColor: root.theme.subtleTint
                onActivated: root.screen.openDay(modelData.date)

                Rectangle {
                    width: dayCell.width - 4
                    height: dayCell.height - 4
                    radius: 6
                    color: root.hoveredAllDay === dayCell.index ? root.theme.accentTint : "transparent"

                    Column {
                        anchors.centerIn: parent
                        spacing: 2

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, dayCell.width - 8)
                            text: root.hoveredAllDay === dayCell.index ? "All day" : dayCell.modelData.weekday
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("labelSmall")
                            color: dayCell.modelData.isToday ? root.theme.accent : root.theme.inkSecondary
                        }
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 28
                            height: 28
                            radius: 14
                            color: dayCell.modelData.isToday ? root.theme.accent : "transparent"

                            Text {
                                anchors.centerIn: parent
                                text: dayCell.modelData.day
                                textFormat: Text.PlainText
                                font: root.theme.textFont("labelLarge", { weight: Font.Bold })
                                color: dayCell.modelData.isToday ? "white" : root.theme.ink
                            }
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.top: headerRow.bottom
        width: root.width
        height: 1
        color: root.theme.divider
    }

    // Heads the all-day area: why Google events are missing, when they are.
    CalendarSyncBanner {
        id: syncBanner

        anchors.top: headerRow.bottom
        anchors.topMargin: 1
        x: 56
        width: root.width - 64
        height: implicitHeight
        theme: root.theme
        problem: root.screen.syncBanner
        onActionRequested: root.screen.runSyncBannerAction()
    }

    Flickable {
        id: allDayBox

        objectName: "allDayStrip"
        anchors.top: syncBanner.bottom
        anchors.topMargin: syncBanner.shown ? 0 : 1
        width: root.width
        height: root.timeline.hasAllDay ? Math.min(strip.implicitHeight, root.height / 2) : 0
        contentHeight: strip.implicitHeight
        clip: true
        visible: root.timeline.hasAllDay

        Row {
            id: strip

            width: root.width

            Text {
                width: 48
                topPadding: 4
                horizontalAlignment: Text.AlignHCenter
                text: "ALL DAY"
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                font: root.theme.textFont("micro", { weight: Font.Bold })
                color: root.theme.inkTertiary
            }
            Repeater {
                model: root.timeline.allDay

                delegate: Rectangle {
                    id: allDayCell

                    required property var modelData
                    required property int index

                    width: root.columnWidth
                    implicitHeight: chips.implicitHeight + 4
                    height: Math.max(strip.height, implicitHeight)
                    radius: 4
                    color: root.hoveredAllDay === allDayCell.index ? root.theme.accentTint : "transparent"

                    Column {
                        id: chips

                        x: 1
                        y: 2
                        width: allDayCell.width - 2
                        spacing: 2

                        Repeater {
                            model: allDayCell.modelData

                            delegate: Rectangle {
                                id: chip

                                required property var modelData

                                readonly property color tone: chip.modelData.kind === "event" ? root.theme.info
                                                                                              : root.blockColor(chip.modelData)

                                objectName: "allDayChip_" + chip.modelData.itemKey
                                width: chips.width
                                height: 22
                                radius: 4
                                color: Qt.alpha(chip.tone, 0.15)

                                Rectangle {
                                    width: 3
                                    height: parent.height
                                    color: chip.tone
                                }
                                Text {
                                    x: 7
                                    width: parent.width - 11
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: root.theme.textFont("caption")
                                    color: root.theme.ink
                                }
                                DragArea {
                                    anchors.fill: parent
                                    row: chip.modelData
                                    cursorShape: chip.modelData.kind === "task" ? Qt.PointingHandCursor : Qt.ArrowCursor
                                    onTapped: {
                                        if (chip.modelData.kind === "task")
                                            root.screen.openTask(chip.modelData.taskId)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        id: gridArea

        anchors.top: allDayBox.bottom
        anchors.bottom: parent.bottom
        width: root.width

        Flickable {
            id: grid

            objectName: "timelineGrid"
            anchors.fill: parent
            contentHeight: 24 * root.hourHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: root.draggedKey === ""

            NumberAnimation {
                id: scrollToHour

                target: grid
                property: "contentY"
                duration: root.theme.reducedMotion ? 0 : 300
                easing.type: Easing.OutCubic
            }
            function scrollToStart() {
                scrollToHour.to = Math.max(0, Math.min(root.timeline.scrollHour * root.hourHeight,
                                                       grid.contentHeight - grid.height))
                scrollToHour.restart()
            }
            readonly property string firstDay: root.timeline.firstDay
            onFirstDayChanged: grid.scrollToStart()
            Component.onCompleted: grid.scrollToStart()

            Column {
                id: gutter

                width: 48

                Repeater {
                    model: 24

                    delegate: Item {
                        required property int index

                        width: 48
                        height: root.hourHeight

                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            y: -height / 2
                            visible: parent.index > 0
                            text: root.screen.hourLabel(parent.index)
                            textFormat: Text.PlainText
                            font: root.theme.textFont("micro")
                            color: root.theme.inkSecondary
                        }
                    }
                }
            }

            Row {
                x: 48

                Repeater {
                    model: root.timeline.columns

                    delegate: Item {
                        id: column

                        required property var modelData
                        required property int index

                        objectName: "timelineColumn_" + modelData.date
                        width: root.columnWidth
                        height: 24 * root.hourHeight

                        Rectangle {
                            width: 0.5
                            height: parent.height
                            color: root.theme.divider
                        }
                        Repeater {
                            model: 24

                            delegate: Rectangle {
                                required property int index

                                y: index * root.hourHeight
                                width: column.width
                                height: 0.5
                                color: Qt.alpha(root.theme.divider, 0.5)
                            }
                        }
                        // The free half hours: a tap adds a task at that time.
                        Repeater {
                            model: 48

                            delegate: MouseArea {
                                id: slot

                                required property int index

                                objectName: "timelineSlot_" + column.modelData.date + "_" + index * 30
                                y: index * root.hourHeight / 2
                                width: column.width
                                height: root.hourHeight / 2
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.screen.openSlot(column.modelData.date, slot.index * 30)

                                Rectangle {
                                    x: 2
                                    width: parent.width - 4
                                    height: parent.height
                                    radius: 4
                                    color: slot.containsMouse ? Qt.alpha(root.theme.ink, 0.03) : "transparent"

                                    Behavior on color {
                                        ColorAnimation { duration: 160; easing.type: Easing.OutQuart }
                                    }
                                }
                            }
                        }
                        Repeater {
                            model: column.modelData.items

                            delegate: Rectangle {
                                id: block

                                required property var modelData

                                readonly property color tone: root.blockColor(modelData)
                                readonly property bool marker: modelData.blockKind === "marker"
                                readonly property real usable: column.width - 4

                                objectName: modelData.key
                                x: 2 + modelData.column / modelData.count * usable
                                y: modelData.top
                                width: usable / modelData.count
                                height: modelData.height
                                radius: block.marker ? 12 : root.compact ? 4 : 6
                                color: Qt.alpha(block.tone, block.marker ? 0.15 : blockArea.containsMouse ? 0.38 : 0.25)
                                opacity: root.draggedKey === modelData.itemKey ? 0.5 : 1
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.title + (modelData.timeText ? ", " + modelData.timeText : "")
                                                 + (modelData.completed === true ? ", completed" : "")

                                Rectangle {
                                    width: block.modelData.kind === "event" ? 3.5 : 3
                                    height: parent.height
                                    color: block.tone
                                }
                                Column {
                                    x: 7
                                    y: block.marker ? 0 : 2
                                    width: parent.width - 10
                                    height: parent.height
                                    clip: true

                                    Text {
                                        width: parent.width
                                        height: block.marker ? block.height : implicitHeight
                                        verticalAlignment: block.marker ? Text.AlignVCenter : Text.AlignTop
                                        text: block.modelData.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        wrapMode: block.modelData.twoLines && !block.marker ? Text.Wrap : Text.NoWrap
                                        maximumLineCount: block.modelData.twoLines && !block.marker ? 2 : 1
                                        font: root.theme.textFont(root.compact ? "micro" : "caption", {
                                            weight: Font.Bold,
                                            strikeout: block.modelData.completed === true || block.modelData.declined === true
                                        })
                                        color: root.theme.ink
                                    }
                                    Text {
                                        visible: block.modelData.showTime === true && !block.marker
                                        width: parent.width
                                        text: block.modelData.timeText === undefined ? "" : block.modelData.timeText
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: root.theme.textFont("micro")
                                        color: root.theme.inkSecondary
                                    }
                                }
                                DragArea {
                                    id: blockArea

                                    anchors.fill: parent
                                    row: block.modelData
                                    grabOffset: block.modelData.grabOffset
                                    onTapped: (x, y) => {
                                        if (block.modelData.kind === "task") {
                                            root.screen.openTask(block.modelData.taskId)
                                            return
                                        }
                                        const corner = block.mapToItem(null, 0, 0)
                                        root.screen.openEventMenu(block.modelData.itemKey, corner.x, corner.y,
                                                                  block.width, block.height)
                                    }
                                }
                                // The bottom edge: drag to change the length.
                                MouseArea {
                                    objectName: "resize-" + block.modelData.itemKey
                                    visible: block.modelData.resizable === true
                                    anchors.bottom: parent.bottom
                                    width: parent.width
                                    height: 6
                                    cursorShape: Qt.SizeVerCursor
                                    preventStealing: true
                                    property real lastY: 0
                                    onPressed: mouse => {
                                        lastY = mapToItem(null, mouse.x, mouse.y).y
                                        root.screen.beginResize(block.modelData.itemKey, column.modelData.date)
                                    }
                                    onPositionChanged: mouse => {
                                        const now = mapToItem(null, mouse.x, mouse.y).y
                                        root.screen.updateResize(now - lastY)
                                        lastY = now
                                    }
                                    onReleased: root.screen.endResize()
                                    onCanceled: root.screen.endResize()
                                }
                            }
                        }
                        // Where the dragged item would land.
                        Rectangle {
                            objectName: "dragTimeLabel"
                            visible: root.preview.date === column.modelData.date
                            x: 2
                            y: visible ? root.preview.top : 0
                            width: column.width - 4
                            height: visible ? root.preview.height : 0
                            radius: 6
                            color: root.theme.accentTint

                            Text {
                                x: 4
                                y: 2
                                width: parent.width - 8
                                text: root.screen.dragLabel
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: root.theme.textFont("caption", { weight: Font.Bold })
                                color: root.theme.ink
                            }
                        }
                        Item {
                            objectName: "nowLine"
                            visible: column.modelData.isToday
                            x: -4
                            y: root.screen.nowMinute / 60 * root.hourHeight - 5
                            width: column.width + 4
                            height: 10
                            enabled: false

                            Rectangle {
                                width: 10
                                height: 10
                                radius: 5
                                color: "#E2725B"
                            }
                            Rectangle {
                                x: 10
                                y: 4
                                width: parent.width - 10
                                height: 2
                                color: "#E2725B"
                            }
                        }
                    }
                }
            }
        }
    }

    // The item under the pointer while it is dragged.
    Rectangle {
        visible: root.draggedKey !== ""
        x: root.pointer.x - 20
        y: root.pointer.y - 10
        width: Math.max(40, root.columnWidth - 8)
        height: 24
        radius: 6
        opacity: 0.8
        color: root.theme.accentTint
        border.width: 1
        border.color: root.theme.accent
    }
}
