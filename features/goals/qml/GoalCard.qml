pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Goals
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A goal as a row of the list: the completion toggle, the title (struck through when completed), the
// parent's title in the completed group, the description, the replay button of a completed goal, the
// sub-goal toggle and the type badge; below, the progress bar with the status line and the meta row
// (deadline or a status other than active); then the expanded sub-goals.
Rectangle {
    id: card

    required property var goal
    required property GoalsScreenModel screen
    required property WindowTheme theme

    readonly property bool completed: card.goal.completed

    // A drag of the handle ended `distance` pixels below where it started (negative: above).
    signal dragged(real distance)

    objectName: "goalCard_" + card.goal.id
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: card.theme.surface
    border.width: 1
    border.color: hover.hovered ? card.theme.inkTertiary : card.theme.divider

    Behavior on border.color {
        ColorAnimation { duration: 160 }
    }

    HoverHandler { id: hover }

    TapHandler {
        enabled: card.screen.goalsOpen
        onTapped: card.screen.openGoal(card.goal.id)
    }

    Column {
        id: column

        x: 12
        y: 12
        width: card.width - 24
        spacing: 8

        Row {
            width: column.width
            spacing: 8

            Text {
                id: handle

                visible: card.goal.draggable
                anchors.verticalCenter: parent.verticalCenter
                opacity: hover.hovered || handleDrag.active ? 1 : 0
                text: "\ue945"
                textFormat: Text.PlainText
                font.family: card.theme.iconFontFamily
                font.pixelSize: 18
                color: card.theme.inkMuted
                Accessible.role: Accessible.Button
                Accessible.name: "Reorder goal"

                Behavior on opacity {
                    NumberAnimation { duration: 120 }
                }

                DragHandler {
                    id: handleDrag

                    target: null
                    xAxis.enabled: false
                    onActiveChanged: {
                        if (!handleDrag.active)
                            card.dragged(handleDrag.activeTranslation.y)
                    }
                }
            }

            Pressable {
                objectName: "goalToggle_" + card.goal.id
                theme: card.theme
                width: 44
                height: 44
                label: card.completed ? "Mark goal incomplete" : "Mark goal complete"
                onActivated: card.screen.toggleComplete(card.goal.id)

                Text {
                    text: card.completed ? "\ue86c" : "\ue836"
                    textFormat: Text.PlainText
                    font.family: card.theme.iconFontFamily
                    font.pixelSize: 24
                    color: card.completed ? card.theme.success : card.theme.inkTertiary
                }
            }

            Column {
                width: column.width - 52 - trailing.width - 8 - (handle.visible ? handle.width + 8 : 0)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: card.goal.title
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: card.completed ? card.theme.inkMuted : card.theme.ink
                    font: card.theme.textFont("rowTitle", { strikeout: card.completed })
                }
                Text {
                    visible: card.goal.parentTitle !== ""
                    width: parent.width
                    text: "\u21b3 " + card.goal.parentTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.theme.inkMuted
                    font: card.theme.textFont("caption")
                    Accessible.name: "Part of " + card.goal.parentTitle
                }
                Text {
                    visible: card.goal.description !== ""
                    width: parent.width
                    text: card.goal.description
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.theme.inkSecondary
                    font: card.theme.textFont("caption")
                }
            }

            Row {
                id: trailing

                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Pressable {
                    visible: card.completed
                    objectName: "goalReplay_" + card.goal.id
                    theme: card.theme
                    minSize: 32
                    label: "Replay celebration"
                    tooltip: "Replay celebration"
                    hoverColor: card.theme.hoverOverlay
                    onActivated: card.screen.replayCelebration(card.goal.id)

                    Text {
                        text: "\ue7f2"
                        textFormat: Text.PlainText
                        font.family: card.theme.iconFontFamily
                        font.pixelSize: 18
                        color: card.theme.inkSecondary
                    }
                }

                Pressable {
                    visible: card.goal.subgoalCount > 0
                    theme: card.theme
                    label: card.goal.subgoalText
                    tooltip: card.goal.expanded ? "Hide sub-goals" : "Show sub-goals"
                    borderRadius: 8
                    hoverColor: card.theme.hoverOverlay
                    onActivated: card.screen.toggleSubgoals(card.goal.id)

                    Text {
                        text: (card.goal.expanded ? "\u25b4 " : "\u25be ") + card.goal.subgoalCount
                        textFormat: Text.PlainText
                        color: card.theme.inkSecondary
                        font: card.theme.textFont("caption")
                    }
                }

                Rectangle {
                    width: badge.implicitWidth + 12
                    height: 22
                    radius: 6
                    color: card.theme.surfaceSunken

                    Row {
                        id: badge

                        anchors.centerIn: parent
                        spacing: 4

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.goal.typeIcon
                            textFormat: Text.PlainText
                            font.family: card.theme.iconFontFamily
                            font.pixelSize: 13
                            color: card.theme.inkSecondary
                        }
                        Text {
                            text: card.goal.typeLabel
                            textFormat: Text.PlainText
                            color: card.theme.inkSecondary
                            font: card.theme.textFont("caption")
                        }
                    }
                }
            }
        }

        Row {
            visible: card.goal.showProgress
            x: 52
            width: column.width - 52
            spacing: 10

            Rectangle {
                width: parent.width - status.implicitWidth - 10
                height: 8
                radius: 4
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.alpha(card.theme.ink, 0.08)

                Rectangle {
                    width: parent.width * card.goal.progress
                    height: parent.height
                    radius: 4
                    color: Qt.alpha(card.theme.success, 0.55 + 0.15 * card.goal.progressStep)
                }
            }
            Text {
                id: status

                text: card.goal.statusLine
                textFormat: Text.PlainText
                color: card.theme.inkSecondary
                font: card.theme.textFont("caption", { weight: Font.Bold })
            }
        }

        Row {
            visible: card.goal.metaText !== ""
            x: 52
            spacing: 6

            Text {
                visible: card.goal.metaIcon !== ""
                text: card.goal.metaIcon
                textFormat: Text.PlainText
                font.family: card.theme.iconFontFamily
                font.pixelSize: 14
                color: card.theme[card.goal.metaColor] ?? card.theme.inkMuted
            }
            Rectangle {
                visible: card.goal.metaIcon === ""
                width: 6
                height: 6
                radius: 3
                anchors.verticalCenter: parent.verticalCenter
                color: card.theme[card.goal.metaColor] ?? card.theme.inkMuted
            }
            Text {
                text: card.goal.metaText
                textFormat: Text.PlainText
                color: card.theme[card.goal.metaColor] ?? card.theme.inkMuted
                font: card.theme.textFont("caption")
            }
        }

        Rectangle {
            visible: card.goal.expanded
            x: 44
            width: column.width - 44
            height: subgoals.implicitHeight
            radius: 8
            color: card.theme.surfaceSunken

            Column {
                id: subgoals

                width: parent.width

                Repeater {
                    model: card.goal.subgoals

                    delegate: Pressable {
                        id: subgoal

                        required property var modelData

                        theme: card.theme
                        enabled: card.screen.goalsOpen
                        width: subgoals.width
                        height: 36
                        borderRadius: 8
                        label: subgoal.modelData.title
                        hoverColor: card.theme.hoverOverlay
                        onActivated: card.screen.openGoal(subgoal.modelData.id)

                        Row {
                            x: 10 - (subgoal.width - width) / 2
                            width: subgoal.width - 20
                            spacing: 8

                            Text {
                                width: parent.width - line.implicitWidth - 8
                                text: "\u25cb  " + subgoal.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: card.theme.ink
                                font: card.theme.textFont("bodyMedium")
                            }
                            Text {
                                id: line

                                text: subgoal.modelData.statusLine + "  \u203a"
                                textFormat: Text.PlainText
                                color: card.theme.inkMuted
                                font: card.theme.textFont("caption")
                            }
                        }
                    }
                }
            }
        }
    }
}
