pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Goals
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A goal as a cell of the grid: the type's icon on the sunken colour above (its sub-goal count at the
// top left, the parent's title along the bottom in the completed group), then the completion toggle,
// the progress bar, the title, the status line and, for a completed goal, the replay button.
Item {
    id: cell

    required property var goal
    required property GoalsScreenModel screen
    required property WindowTheme theme

    readonly property bool completed: cell.goal.completed
    // Under the pointer and not pressed: the frame is raised and the picture grows a little.
    readonly property bool lifted: lift.raised

    // A drag of the handle ended this far from where it started.
    signal dragged(real dx, real dy)

    objectName: "goalGridCard_" + cell.goal.id

    HoverHandler { id: hover }

    TapHandler {
        id: tap

        enabled: cell.screen.goalsOpen
        onTapped: cell.screen.openGoal(cell.goal.id)
    }

    HoverLift {
        id: lift

        width: cell.width
        height: cell.height
        theme: cell.theme
        hoveredOverride: hover.hovered
        pressedOverride: tap.pressed

        Rectangle {
            objectName: "goalGridFrame_" + cell.goal.id
            width: cell.width
            height: cell.height
            radius: 12
            color: cell.theme.surface
            border.width: 1
            border.color: cell.lifted ? cell.theme.border : cell.theme.divider
            clip: true

            Behavior on border.color {
                ColorAnimation {
                    duration: 160
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1]
                }
            }

            Rectangle {
                id: cover

                width: cell.width
                height: cell.height - lower.height
                color: cell.theme.surfaceSunken
                radius: 12

                // The cover image when the goal has one, cover-fitted; a broken-image mark when it fails.
                Image {
                    id: coverImage

                    objectName: "goalGridCover_" + cell.goal.id
                    anchors.fill: parent
                    visible: cell.goal.coverUrl !== "" && coverImage.status === Image.Ready
                    source: cell.goal.coverUrl
                    fillMode: Image.PreserveAspectCrop
                    // Covers are large and shown once; the shared pixmap cache would keep them past the page.
                    cache: false
                    asynchronous: true
                    clip: true
                    scale: cell.lifted ? 1.03 : 1

                    Behavior on scale {
                        NumberAnimation { duration: 120 }
                    }
                }
                Text {
                    objectName: "goalGridCoverFailed_" + cell.goal.id
                    anchors.centerIn: parent
                    visible: cell.goal.coverUrl !== "" && coverImage.status === Image.Error
                    text: "\ue3ad"
                    textFormat: Text.PlainText
                    font.family: cell.theme.iconFontFamily
                    font.pixelSize: 32
                    color: cell.theme.inkMuted
                }
                Text {
                    anchors.centerIn: parent
                    visible: cell.goal.coverUrl === ""
                    scale: cell.lifted ? 1.1 : 1
                    text: cell.goal.typeIcon
                    textFormat: Text.PlainText
                    font.family: cell.theme.iconFontFamily
                    font.pixelSize: 32
                    color: cell.theme.inkTertiary

                    Behavior on scale {
                        NumberAnimation { duration: 120 }
                    }
                }
                Rectangle {
                    visible: cell.goal.subgoalCount > 0
                    x: 8
                    y: 8
                    width: count.implicitWidth + 12
                    height: 22
                    radius: 6
                    color: cell.theme.surface

                    Text {
                        id: count

                        anchors.centerIn: parent
                        text: cell.goal.subgoalText
                        textFormat: Text.PlainText
                        color: cell.theme.inkSecondary
                        font: cell.theme.textFont("caption")
                    }
                }
                Rectangle {
                    visible: cell.goal.draggable
                    x: cover.width - width - 8
                    y: 8
                    width: 28
                    height: 28
                    radius: 6
                    color: Qt.alpha(cell.theme.surface, 0.85)
                    Accessible.role: Accessible.Button
                    Accessible.name: "Reorder goal"

                    Text {
                        anchors.centerIn: parent
                        text: "\ue945"
                        textFormat: Text.PlainText
                        font.family: cell.theme.iconFontFamily
                        font.pixelSize: 18
                        color: cell.theme.inkMuted
                    }

                    DragHandler {
                        id: handleDrag

                        target: null
                        onActiveChanged: {
                            if (!handleDrag.active)
                                cell.dragged(handleDrag.activeTranslation.x, handleDrag.activeTranslation.y)
                        }
                    }
                }
                Rectangle {
                    visible: cell.goal.parentTitle !== ""
                    x: 8
                    y: cover.height - height - 8
                    width: Math.min(parentText.implicitWidth + 12, cover.width - 16)
                    height: 22
                    radius: 6
                    color: Qt.alpha(cell.theme.surface, 0.85)

                    Text {
                        id: parentText

                        x: 6
                        width: parent.width - 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: cell.goal.parentTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: cell.theme.inkMuted
                        font: cell.theme.textFont("caption")
                        Accessible.name: "Part of " + cell.goal.parentTitle
                    }
                }
            }

            Row {
                id: lower

                y: cover.height
                x: 4
                width: cell.width - 8
                height: Math.max(toggle.height, details.implicitHeight) + 12
                spacing: 4

                Pressable {
                    id: toggle

                    objectName: "goalToggle_" + cell.goal.id
                    theme: cell.theme
                    width: 44
                    height: 44
                    y: 6
                    label: cell.completed ? "Mark goal incomplete" : "Mark goal complete"
                    onActivated: cell.screen.toggleComplete(cell.goal.id)

                    Text {
                        text: cell.completed ? "\ue86c" : "\ue836"
                        textFormat: Text.PlainText
                        font.family: cell.theme.iconFontFamily
                        font.pixelSize: 24
                        color: cell.completed ? cell.theme.success : cell.theme.inkTertiary
                    }
                }

                Column {
                    id: details

                    y: 8
                    width: lower.width - 48 - (replay.visible ? replay.width + 4 : 0)
                    spacing: 4

                    Rectangle {
                        visible: cell.goal.showProgress
                        width: details.width
                        height: 8
                        radius: 4
                        color: Qt.alpha(cell.theme.ink, 0.08)

                        Rectangle {
                            width: parent.width * cell.goal.progress
                            height: parent.height
                            radius: 4
                            color: Qt.alpha(cell.theme.success, 0.55 + 0.15 * cell.goal.progressStep)
                        }
                    }
                    Text {
                        width: details.width
                        text: cell.goal.title
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: cell.completed ? cell.theme.inkMuted : cell.theme.ink
                        font: cell.theme.textFont("rowTitle", { weight: Font.Bold, strikeout: cell.completed })
                    }
                    Text {
                        width: details.width
                        text: cell.goal.statusLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: cell.theme.inkSecondary
                        font: cell.theme.textFont("caption")
                    }
                }

                Pressable {
                    id: replay

                    visible: cell.completed
                    y: 6
                    theme: cell.theme
                    minSize: 32
                    label: "Replay celebration"
                    tooltip: "Replay celebration"
                    hoverColor: cell.theme.hoverOverlay
                    onActivated: cell.screen.replayCelebration(cell.goal.id)

                    Text {
                        text: "\ue7f2"
                        textFormat: Text.PlainText
                        font.family: cell.theme.iconFontFamily
                        font.pixelSize: 18
                        color: cell.theme.inkSecondary
                    }
                }
            }
        }
    }
}
