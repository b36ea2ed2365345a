import QtQuick
import Quellory.Habits
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One day of the week strip: the weekday letter over a circle that is filled once the day is done,
// tinted by the part logged, dashed when skipped; today's circle has a border in the habit's colour.
// The check mark pops when the day turns done. A day that takes taps is a Tab stop pressed by Enter or
// Space; a day before the habit existed is read out only.
Item {
    id: cell

    required property WindowTheme theme
    // A day of HabitDetailModel's days.
    required property var day
    property color habitColor: "#E2725B"
    property real popRun: 1
    property bool wasDone: false

    signal tapped()

    width: 36
    height: cells.height
    activeFocusOnTab: !cell.day.beforeCreation
    Accessible.role: cell.day.beforeCreation ? Accessible.StaticText : Accessible.CheckBox
    Accessible.name: cell.day.label
    Accessible.checkable: !cell.day.beforeCreation
    Accessible.checked: cell.day.done
    Accessible.onPressAction: if (!cell.day.beforeCreation) cell.tapped()
    Accessible.onToggleAction: if (!cell.day.beforeCreation) cell.tapped()
    Keys.onPressed: event => {
        if (!cell.day.beforeCreation && FocusSteps.presses(event.key, event.modifiers)) {
            cell.tapped();
            event.accepted = true;
        }
    }

    Component.onCompleted: cell.wasDone = cell.day.done
    onDayChanged: {
        if (cell.day.done && !cell.wasDone && !cell.theme.reducedMotion)
            pop.restart();
        cell.wasDone = cell.day.done;
    }

    NumberAnimation {
        id: pop

        target: cell
        property: "popRun"
        from: 0
        to: 1
        duration: 150
    }

    Column {
    id: cells

    width: cell.width
    spacing: 4

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: cell.day.letter
        textFormat: Text.PlainText
        color: !cell.day.notScheduled && !cell.day.beforeCreation ? cell.theme.inkTertiary : cell.theme.inkMuted
        font: cell.theme.textFont("micro", { weight: cell.day.isToday ? Font.Bold : Font.Medium })
    }

    Rectangle {
        id: circle

        anchors.horizontalCenter: parent.horizontalCenter
        width: 30
        height: 30
        radius: 15
        scale: HabitPieces.popScale(cell.popRun)
        opacity: cell.day.inFlight ? 0.6 : 1
        color: cell.day.done ? cell.habitColor
             : !cell.day.skipped && cell.day.value > 0 ? Qt.rgba(cell.habitColor.r, cell.habitColor.g, cell.habitColor.b, cell.day.fillOpacity)
             : cell.day.beforeCreation ? "transparent" : cell.theme.surfaceSunken
        border.width: cell.day.isToday ? 1.5 : (cell.day.done || (!cell.day.skipped && cell.day.value > 0) ? 0 : 1)
        border.color: cell.day.isToday ? cell.habitColor
                    : cell.day.beforeCreation ? Qt.rgba(cell.theme.divider.r, cell.theme.divider.g, cell.theme.divider.b, 0.5)
                    : cell.theme.divider

        Text {
            anchors.centerIn: parent
            visible: cell.day.done || cell.day.skipped
            text: cell.day.done ? cell.theme.iconText(0xE156) : "–"
            textFormat: Text.PlainText
            color: cell.day.done ? "white" : cell.theme.inkTertiary
            font.family: cell.day.done ? cell.theme.iconFontFamily : cell.theme.textFont("bodyMedium").family
            font.pixelSize: 16
        }
    }

    }

    FocusRing {
        theme: cell.theme
        shown: cell.activeFocus
        radius: 10
    }

    MouseArea {
        anchors.fill: parent
        enabled: !cell.day.beforeCreation
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.tapped()
    }
}
