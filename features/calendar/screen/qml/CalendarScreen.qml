pragma ComponentBehavior: Bound

import QtQuick
import Quellory.CalendarScreen
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The calendar page: the header with the period and its navigation, the "View" bar, and the shown
// view (month, timeline or year), cross-faded when the view or the day count changes. Its focus
// scope takes the calendar's keyboard shortcuts.
FocusScope {
    id: root

    required property CalendarScreenModel screen
    required property WindowTheme theme
    property bool sidebarCollapsed: false
    // The shown view's vertical list: the month or year view, or the timeline's hour grid.
    property Flickable shownList: null

    signal searchRequested
    signal menuRequested

    objectName: "calendarShortcuts"
    focus: true
    Accessible.name: "Calendar shortcuts"
    Component.onCompleted: root.forceActiveFocus()

    // A view going away after its successor came in leaves that one in place.
    function forgetList(list: Flickable) {
        if (root.shownList === list)
            root.shownList = null
    }

    Keys.onPressed: event => {
        const focused = root.Window.activeFocusItem
        const textFocused = focused !== null && focused.hasOwnProperty("cursorPosition")
        event.accepted = root.screen.handleKey(event.key, event.modifiers, focused === root, textFocused)
    }

    component HeaderIconButton: Pressable {
        id: iconButton

        property int glyph

        theme: root.theme
        minSize: 30
        hoverColor: root.theme.hoverOverlay

        Text {
            width: 30
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: root.theme.iconText(iconButton.glyph)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 20
            color: root.theme.inkSecondary
        }
    }

    component StepperButton: Pressable {
        id: stepper

        property string symbol

        theme: root.theme
        minSize: 28
        tooltip: stepper.label
        hoverColor: root.theme.hoverOverlay

        ScaledLabelBox {
            side: 28
            color: "transparent"
            label: stepper.symbol
            labelFont: root.theme.textFont("labelLarge", { weight: Font.Bold })
            labelColor: stepper.enabled ? root.theme.inkSecondary : root.theme.inkMuted
        }
    }

    Item {
        objectName: "calendarLoading"
        visible: root.screen.state === "loading"
        anchors.fill: parent

        Column {
            x: 20
            y: 16
            spacing: 16

            Text {
                text: "Calendar"
                textFormat: Text.PlainText
                font: root.theme.textFont("heroTitle")
                color: root.theme.ink
            }
            Rectangle {
                Accessible.name: "Loading your calendar"
                width: 180
                height: 16
                radius: 3
                color: root.theme.surfaceSunken
            }
        }
    }

    Column {
        objectName: "calendarError"
        visible: root.screen.state === "error"
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Couldn't load your tasks."
            textFormat: Text.PlainText
            font: root.theme.textFont("bodyMedium")
            color: root.theme.inkSecondary
        }
        Pressable {
            objectName: "calendarRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            label: "Retry"
            hoverColor: root.theme.hoverOverlay
            onActivated: root.screen.retry()

            Text {
                padding: 8
                text: "Retry"
                textFormat: Text.PlainText
                font: root.theme.textFont("labelLarge")
                color: root.theme.accent
            }
        }
    }

    Item {
        id: body

        visible: root.screen.state === "ready"
        anchors.fill: parent

        PageHeader {
            id: header

            objectName: "calendarHeader"
            width: parent.width
            theme: root.theme
            showSearch: true
            sidebarCollapsed: root.sidebarCollapsed
            onSearchRequested: root.searchRequested()
            onMenuRequested: root.menuRequested()
            title: "Calendar"
            subtitle: root.screen.subtitle
            // In the header's actions slot, so that a compact window's Search and Menu keep their room.
            actions: Component {
                Row {
                    objectName: "calendarNavButtons"
                    spacing: 0

                    Pressable {
                        objectName: "calendarTodayPill"
                        visible: root.screen.showToday
                        anchors.verticalCenter: parent.verticalCenter
                        theme: root.theme
                        label: "Go to today"
                        onActivated: root.screen.goToToday()

                        Rectangle {
                            width: todayText.implicitWidth + 20
                            height: Math.max(26, todayText.implicitHeight + 8)
                            radius: height / 2
                            color: "transparent"
                            border.width: 1
                            border.color: root.theme.border

                            Text {
                                id: todayText

                                anchors.centerIn: parent
                                text: "Today"
                                textFormat: Text.PlainText
                                font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                                color: root.theme.inkSecondary
                            }
                        }
                    }
                    Item {
                        visible: root.screen.showToday
                        width: 4
                        height: 1
                    }
                    HeaderIconButton {
                        objectName: "calendarPrevious"
                        glyph: 0xE15E
                        label: "Previous period"
                        tooltip: "Previous"
                        onActivated: root.screen.previous()
                    }
                    HeaderIconButton {
                        objectName: "calendarNext"
                        glyph: 0xE15F
                        label: "Next period"
                        tooltip: "Next"
                        onActivated: root.screen.next()
                    }
                }
            }
        }

        Row {
            id: viewBar

            objectName: "calendarViewBar"
            anchors.top: header.bottom
            x: 20
            height: 40
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                rightPadding: 4
                text: "View"
                textFormat: Text.PlainText
                font: root.theme.textFont("labelMedium")
                color: root.theme.inkSecondary
            }
            Pressable {
                id: viewMenu

                objectName: "calendarViewMenu"
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                label: "View"
                borderRadius: 8
                hoverColor: root.theme.hoverOverlay
                onActivated: {
                    const corner = viewMenu.mapToItem(null, 0, 0)
                    root.screen.openViewMenu(corner.x, corner.y, viewMenu.width, viewMenu.height)
                }

                Rectangle {
                    width: Math.min(320, viewRow.implicitWidth + 20)
                    height: 30
                    radius: 8
                    color: root.theme.surfaceSunken

                    Row {
                        id: viewRow

                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6

                        Text {
                            objectName: "calendarViewLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.screen.viewLabel
                            textFormat: Text.PlainText
                            font: root.theme.textFont("labelMedium")
                            color: root.theme.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.theme.iconText(0xE15F)
                            textFormat: Text.PlainText
                            rotation: 90
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                            color: root.theme.inkSecondary
                        }
                    }
                }
            }
            Rectangle {
                objectName: "calendarDayStepper"
                visible: root.screen.viewMode === "timeline" || root.screen.viewMode === "day"
                anchors.verticalCenter: parent.verticalCenter
                width: stepperRow.implicitWidth + 4
                height: Math.max(30, countText.implicitHeight + 2)
                radius: 15
                color: Qt.alpha(root.theme.ink, 0.04)
                border.width: 1
                border.color: root.theme.divider

                Row {
                    id: stepperRow

                    anchors.centerIn: parent

                    StepperButton {
                        objectName: "calendarFewerDays"
                        symbol: "\u2212"
                        label: "Fewer days"
                        enabled: root.screen.dayCount > 1
                        onActivated: root.screen.setDayCount(root.screen.dayCount - 1)
                    }
                    Text {
                        id: countText

                        objectName: "calendarDayCount"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(24, implicitWidth)
                        horizontalAlignment: Text.AlignHCenter
                        text: root.screen.dayCount + "d"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("labelMedium", { weight: Font.Bold })
                        color: root.theme.inkSecondary
                        Accessible.description: root.screen.dayCount + " days"
                    }
                    StepperButton {
                        objectName: "calendarMoreDays"
                        symbol: "+"
                        label: "More days"
                        enabled: root.screen.dayCount < 14
                        onActivated: root.screen.setDayCount(root.screen.dayCount + 1)
                    }
                }
            }
        }

        Item {
            id: viewArea

            anchors.top: viewBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true

            // The view of the current mode; a new key (mode and day count) fades the view in.
            property string key: root.screen.viewKey

            onKeyChanged: fade.restart()

            NumberAnimation on opacity {
                id: fade

                from: 0
                to: 1
                duration: root.theme.reducedMotion ? 0 : 200
            }

            Repeater {
                model: root.screen.viewMode === "month" ? 1 : 0
                onItemAdded: (index, item) => root.shownList = item as CalendarMonthView
                onItemRemoved: (index, item) => root.forgetList(item as CalendarMonthView)

                delegate: CalendarMonthView {
                    width: viewArea.width
                    height: viewArea.height
                    screen: root.screen
                    theme: root.theme
                }
            }
            Repeater {
                model: root.screen.viewMode === "day" || root.screen.viewMode === "timeline" ? 1 : 0
                onItemAdded: (index, item) => root.shownList = (item as CalendarTimeline).hourGrid
                onItemRemoved: (index, item) => root.forgetList((item as CalendarTimeline).hourGrid)

                delegate: CalendarTimeline {
                    width: viewArea.width
                    height: viewArea.height
                    screen: root.screen
                    theme: root.theme
                }
            }
            Repeater {
                model: root.screen.viewMode === "year" ? 1 : 0
                onItemAdded: (index, item) => root.shownList = item as CalendarYearView
                onItemRemoved: (index, item) => root.forgetList(item as CalendarYearView)

                delegate: CalendarYearView {
                    width: viewArea.width
                    height: viewArea.height
                    screen: root.screen
                    theme: root.theme
                }
            }
        }
    }
}
