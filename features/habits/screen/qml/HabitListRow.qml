import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One row of the habits page: the drag handle (while hovered), the check-in ring, the title line, the
// schedule line with the streak, and the progress pill. By keyboard the ring and the body are the row's
// Tab stops: Enter or Space on the body opens the habit, Alt+Up and Alt+Down move it one place, the
// Menu key (or Shift+F10) opens the row's menu.
Rectangle {
    id: row

    required property WindowTheme theme
    required property string habitId
    // habitViewValues of the habit.
    required property var habit
    property string reorderLabel
    readonly property bool hovered: hover.hovered

    signal ringTapped()
    signal resetRequested()
    signal menuRequested(real x, real y)
    signal opened()
    // Dropped this many rows below (positive) or above (negative) its place.
    signal dropped(int offset)

    function pulseStreak() {
        streak.pulse();
    }

    height: 72
    radius: 12
    color: row.theme.surfaceRaised
    border.width: 1
    border.color: row.hovered ? row.theme.border : row.theme.divider

    Behavior on border.color {
        ColorAnimation { duration: row.theme.reducedMotion ? 0 : 160; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1] }
    }

    HoverHandler {
        id: hover
    }

    Text {
        id: handle

        objectName: "habitDragHandle"
        x: 4
        anchors.verticalCenter: parent.verticalCenter
        opacity: row.hovered || drag.active ? 1 : 0
        text: row.theme.iconText(0xE207)
        textFormat: Text.PlainText
        color: row.theme.inkTertiary
        font.family: row.theme.iconFontFamily
        font.pixelSize: 18
        Accessible.name: row.reorderLabel
        Behavior on opacity {
            NumberAnimation { duration: row.theme.reducedMotion ? 0 : 120 }
        }

        DragHandler {
            id: drag

            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: {
                if (!drag.active)
                    row.dropped(Math.round(drag.activeTranslation.y / (row.height + 8)));
            }
        }
    }

    HabitCheckinRing {
        id: ring

        objectName: "habitRing"
        x: 28
        anchors.verticalCenter: parent.verticalCenter
        theme: row.theme
        values: row.habit
        diameter: 44
        onTapped: row.ringTapped()
        onResetRequested: row.resetRequested()
        onMenuRequested: (x, y) => row.menuRequested(x, y)
    }

    MouseArea {
        id: body

        objectName: "habitRowBody"
        anchors.left: ring.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        height: row.height
        cursorShape: Qt.PointingHandCursor
        onClicked: row.opened()
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: row.habit.title
        Accessible.description: row.habit.summary
        Accessible.onPressAction: row.opened()
        Keys.onPressed: event => {
            const action = RowKeys.action(event.key, event.modifiers, false);
            if (action === "activate") {
                row.opened();
            } else if (action === "moveUp" || action === "moveDown") {
                row.dropped(action === "moveUp" ? -1 : 1);
            } else if (action === "contextMenu") {
                const at = body.mapToItem(null, body.width / 2, body.height / 2);
                row.menuRequested(at.x, at.y);
            } else {
                return;
            }
            event.accepted = true;
        }

        FocusRing {
            theme: row.theme
            shown: body.activeFocus
            radius: 10
        }

        Column {
            anchors.left: parent.left
            anchors.right: pill.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            HabitTitleLine {
                width: parent.width
                theme: row.theme
                habit: row.habit
            }
            Row {
                spacing: 8

                Text {
                    objectName: "habitSummary"
                    text: row.habit.summary
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.theme.inkTertiary
                    font: row.theme.textFont("caption")
                }
                HabitStreakChip {
                    id: streak

                    theme: row.theme
                    habit: row.habit
                    habitId: row.habitId
                }
            }
        }

        HabitProgressPill {
            id: pill

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            theme: row.theme
            habit: row.habit
        }
    }
}
