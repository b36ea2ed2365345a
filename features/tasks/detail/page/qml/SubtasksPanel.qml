pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Tasks.Detail
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The page's subtasks: "Subtasks" with done/total and a bar that pulses when all are done, the open
// subtasks as task rows (dragged to a new place from two on), "Add subtask" (an inline field that stays for the next one) and the
// completed subtasks behind "Show N completed".
Column {
    id: root

    required property SubtasksPanelModel panel
    required property WindowTheme theme

    spacing: 0

    component SubtleAction: Pressable {
        id: action

        property string glyph
        property string text

        width: parent ? parent.width : 0
        height: 44
        borderRadius: 6
        hoverColor: action.theme.hoverOverlay
        label: action.text

        // The whole width is the target; the glyph and text start 32 in.
        Item {
            width: action.width
            height: action.height

            Row {
                x: 32
                height: action.height
                spacing: 0

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20

                    Text {
                        anchors.centerIn: parent
                        text: action.glyph
                        font.family: action.theme.iconFontFamily
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        color: action.theme.inkMuted
                    }
                }

                Item {
                    width: 20
                    height: 1
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: action.text
                    textFormat: Text.PlainText
                    font: action.theme.textFont("bodyMedium")
                    color: action.theme.inkMuted
                }
            }
        }
    }

    Connections {
        target: root.panel

        function onRestoreText(text: string) {
            if (field.text === "")
                field.text = text
        }

        function onAllDone() {
            if (!root.theme.reducedMotion)
                pulse.restart()
        }
    }

    Row {
        objectName: "subtasksHeader"
        x: 32
        width: root.width - 32
        height: 24
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.panel.label("title")
            textFormat: Text.PlainText
            font: root.theme.textFont("labelMedium", { weight: Font.Bold, letterSpacing: 0.5 })
            color: root.theme.inkSecondary
        }

        Text {
            objectName: "subtasksCount"
            visible: root.panel.countText !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: root.panel.countText
            textFormat: Text.PlainText
            font: root.theme.textFont("labelSmall", { weight: Font.Medium })
            color: root.theme.inkTertiary
        }

        Rectangle {
            id: bar

            visible: root.panel.countText !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, root.width - 32 - x)
            height: 3
            radius: 2
            color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)

            Rectangle {
                width: bar.width * root.panel.progress
                height: bar.height
                radius: 2
                color: root.theme.intensityColor(3)
            }

            SequentialAnimation {
                id: pulse

                NumberAnimation { target: bar; property: "scale"; to: 1.08; duration: 140; easing.type: Easing.OutQuad }
                NumberAnimation { target: bar; property: "scale"; to: 1; duration: 220; easing.type: Easing.InOutQuad }
            }
        }
    }

    Item {
        width: 1
        height: 8
    }

    // The open subtasks; from two on, each is dragged by its row to a new place.
    DraggableSubtaskList {
        width: root.width
        panel: root.panel
        theme: root.theme
    }

    SubtleAction {
        objectName: "addSubtask"
        theme: root.theme
        visible: !root.panel.adding
        glyph: "\ue145"
        text: root.panel.label("add")
        onActivated: root.panel.startAdding()
    }

    // Focus moves into the field once it shows.
    Item {
        visible: root.panel.adding
        width: root.width
        height: 44
        onVisibleChanged: if (visible) field.forceActiveFocus()

        Row {
            x: 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Item {
                width: 20
                height: 20

                Text {
                    anchors.centerIn: parent
                    text: "\ue896"
                    font.family: root.theme.iconFontFamily
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    color: root.theme.inkMuted
                }
            }

            Item {
                width: 20
                height: 1
            }

            TextField {
                id: field

                objectName: "addSubtaskField"
                width: root.width - 80
                placeholderText: root.panel.label("add")
                placeholderTextColor: root.theme.inkMuted
                color: root.theme.ink
                font: root.theme.textFont("bodyMedium")
                background: null
                leftPadding: 0
                Accessible.name: root.panel.label("add")
                onAccepted: {
                    const typed = field.text
                    field.text = ""
                    root.panel.submit(typed)
                }
                onActiveFocusChanged: if (!activeFocus) root.panel.tapOutside(field.text)
            }
        }
    }

    SubtleAction {
        objectName: "toggleCompletedSubtasks"
        theme: root.theme
        visible: root.panel.completedToggleLabel !== ""
        glyph: root.panel.showCompleted ? "\ue5ce" : "\ue5cf"
        text: root.panel.completedToggleLabel
        onActivated: root.panel.toggleCompleted()
    }

    Repeater {
        model: root.panel.completedRows

        delegate: TaskRow {
            required property TaskRowController modelData

            objectName: "completedSubtaskRow_" + (modelData ? modelData.taskId : "")
            width: root.width
            row: modelData
            theme: root.theme
        }
    }
}
