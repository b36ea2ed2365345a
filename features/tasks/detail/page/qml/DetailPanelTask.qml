pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Tasks.Detail
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One task in the side detail panel: the narrow edition of the task page. The parent link, the
// completion box beside the window's title and description editor (the editor slot) with the
// favourite and "More options" buttons, the property rows one per line, the subtasks with their
// progress and the window's "Add subtask" row (the add-subtask slot), the attachments and
// connections slots, then the details footer.
Item {
    id: root

    required property TaskDetailPageModel page
    required property WindowTheme theme
    property Item editor: null
    property Item addSubtask: null
    // The attachments section and the connections panel of the task, when the window gives them;
    // each follows the subtasks 16 below.
    property Item attachments: null
    property Item connections: null
    readonly property bool showsTask: root.page.state === "task"
    readonly property SubtasksPanelModel subtasks: root.page.subtasks as SubtasksPanelModel

    component IconButton: Pressable {
        id: button

        property string glyph
        property color glyphColor: button.theme.inkSecondary

        width: 28
        height: 28
        borderRadius: 6
        hoverColor: button.theme.surfaceSunken
        tooltip: button.label

        Text {
            width: button.width
            height: button.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            textFormat: Text.PlainText
            font.family: button.theme.iconFontFamily
            font.pixelSize: 18
            color: button.glyphColor
        }
    }

    // A section the window puts in, 16 below what precedes it; nothing without one.
    component SectionSlot: Item {
        id: slot

        property Item sectionItem: null

        width: parent ? parent.width : 0
        height: slot.sectionItem ? slot.sectionItem.height + 16 : 0

        Binding {
            when: slot.sectionItem !== null
            target: slot.sectionItem
            property: "parent"
            value: slot
        }
        Binding {
            when: slot.sectionItem !== null
            target: slot.sectionItem
            property: "y"
            value: 16
        }
        Binding {
            when: slot.sectionItem !== null
            target: slot.sectionItem
            property: "width"
            value: slot.width
        }
    }

    component Divider: Rectangle {
        required property WindowTheme theme

        height: 1
        color: theme.divider
    }

    // The placeholder lines exist only while the page's loader does.
    Repeater {
        model: root.page.loader !== null ? [root.page.loader] : []

        delegate: SkeletonLines {
            required property SkeletonLoaderModel modelData

            objectName: "panelTaskLoading"
            y: 20
            width: root.width
            theme: root.theme
            model: modelData
            barWidths: [root.width - 48, (root.width - 48) * 0.7, (root.width - 48) * 0.45]
            horizontalInset: 24
        }
    }

    Column {
        objectName: "panelTaskState"
        visible: root.page.state === "gone" || root.page.state === "error"
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: root.page.state === "gone" ? root.page.label("gone") : root.page.errorMessage
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleSmall")
        }

        Text {
            visible: root.page.state === "gone"
            width: parent.width
            wrapMode: Text.Wrap
            text: root.page.label("goneDetail")
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }

        Pressable {
            objectName: root.page.state === "gone" ? "panelTaskClose" : "panelTaskRetry"
            theme: root.theme
            width: stateAction.implicitWidth + 24
            height: 32
            borderRadius: 8
            hoverColor: root.theme.surfaceSunken
            label: stateAction.text
            onActivated: root.page.state === "gone" ? root.page.back() : root.page.retry()

            Text {
                id: stateAction

                text: root.page.state === "gone" ? "Close" : root.page.label("retry")
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
    }

    Flickable {
        id: body

        objectName: "panelTaskBody"
        visible: root.showsTask
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            x: 16
            y: 16
            width: root.width - 32
            spacing: 0

            Pressable {
                objectName: "panelTaskParentLink"
                visible: root.page.hasParent
                width: Math.min(parentRow.implicitWidth + 8, content.width)
                height: visible ? 32 : 0
                theme: root.theme
                borderRadius: 6
                hoverColor: root.theme.surfaceSunken
                label: root.page.parentLabel
                onActivated: root.page.openParent()

                Row {
                    id: parentRow

                    height: 32
                    spacing: 4

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.page.parentIsNote ? "\uf1fc" : "\ue86c"
                        font.family: root.theme.iconFontFamily
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: root.theme.inkTertiary
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, content.width - 30)
                        text: root.page.parentTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: root.theme.textFont("labelMedium", { weight: Font.Medium })
                        color: root.theme.inkSecondary
                    }
                }
            }

            // The completion box, the editor, the favourite and "More options".
            Row {
                objectName: "panelTaskHeader"
                width: content.width
                spacing: 0

                Item {
                    width: 24
                    height: 32

                    MarkCompleteButton {
                        objectName: "panelTaskCompletion"
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        controller: root.page.completion
                        theme: root.theme
                        ringColor: root.page.completionRingColor === "" ? root.theme.inkMuted : root.theme[root.page.completionRingColor]
                        strokeWidth: root.page.completionRingWidth
                    }
                }

                Item {
                    width: 12
                    height: 1
                }

                Item {
                    id: editorSlot

                    objectName: "panelTaskEditorSlot"
                    width: content.width - 24 - 12 - 4 - 56
                    height: root.editor ? root.editor.height : readOnlyTitle.implicitHeight

                    Binding {
                        when: root.editor !== null
                        root.editor.parent: editorSlot
                        root.editor.width: editorSlot.width
                    }

                    Text {
                        id: readOnlyTitle

                        visible: root.editor === null
                        width: editorSlot.width
                        text: root.page.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: root.theme.textFont("titleMedium", { weight: Font.Bold, strikeout: root.page.completed })
                        color: root.page.completed ? root.theme.inkTertiary : root.theme.ink
                    }
                }

                Item {
                    width: 4
                    height: 1
                }

                IconButton {
                    objectName: "panelTaskFavorite"
                    theme: root.theme
                    glyph: root.page.favorite ? "\ue838" : "\ue83a"
                    glyphColor: root.page.favorite ? root.theme.ink : root.theme.inkSecondary
                    label: root.page.favoriteLabel
                    onActivated: root.page.toggleFavorite()
                }

                IconButton {
                    id: moreButton

                    objectName: "panelTaskMore"
                    theme: root.theme
                    glyph: "\ue5d3"
                    label: root.page.label("more")
                    onActivated: {
                        const corner = moreButton.mapToItem(null, 0, 0)
                        root.page.openMoreMenu(Qt.rect(corner.x, corner.y, moreButton.width, moreButton.height))
                    }
                }
            }

            Item {
                width: 1
                height: 12
            }

            Divider {
                width: content.width
                theme: root.theme
            }

            Item {
                width: 1
                height: 8
            }

            Repeater {
                model: root.page.panelRows

                delegate: Column {
                    id: rowEntry

                    required property var modelData

                    width: content.width

                    TaskPropertyRow {
                        width: content.width
                        theme: root.theme
                        compact: true
                        indent: 4
                        entry: rowEntry.modelData
                        onTapped: (key, anchor) => root.page.tapProperty(key, anchor)
                    }

                    Text {
                        objectName: "panelTaskDeadlineConflict"
                        visible: rowEntry.modelData.notice !== ""
                        x: 36
                        bottomPadding: 4
                        text: rowEntry.modelData.notice
                        textFormat: Text.PlainText
                        font: root.theme.textFont("labelSmall", { weight: Font.Medium })
                        color: root.theme.warning
                    }
                }
            }

            // The subtasks: hidden whole for a completed task without any.
            Column {
                objectName: "panelSubtasksSection"
                visible: !root.page.completed || (root.subtasks !== null && root.subtasks.countText !== "")
                width: content.width
                topPadding: 8

                Divider {
                    width: content.width
                    theme: root.theme
                }

                Item {
                    width: 1
                    height: 12
                }

                Row {
                    spacing: 8

                    Text {
                        text: "SUBTASKS"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("labelSmall", { weight: Font.Bold, letterSpacing: 1.76 })
                        color: root.theme.inkTertiary
                    }

                    Text {
                        objectName: "panelSubtasksCount"
                        visible: root.subtasks !== null && root.subtasks.countText !== ""
                        text: root.subtasks !== null ? root.subtasks.countText : ""
                        textFormat: Text.PlainText
                        font: root.theme.textFont("labelSmall", { weight: Font.Medium })
                        color: root.theme.inkTertiary
                    }
                }

                Item {
                    visible: root.subtasks !== null && root.subtasks.countText !== ""
                    width: content.width
                    height: visible ? 19 : 0

                    Connections {
                        target: root.subtasks

                        function onAllDone() {
                            if (!root.theme.reducedMotion)
                                pulse.restart()
                        }
                    }

                    // The last open subtask done: the bar swells to 1.05 and settles back.
                    SequentialAnimation {
                        id: pulse

                        NumberAnimation { target: track; property: "scale"; to: 1.05; duration: 180; easing.type: Easing.OutCubic }
                        NumberAnimation { target: track; property: "scale"; to: 1; duration: 270; easing.type: Easing.OutCubic }
                    }

                    Rectangle {
                        id: track

                        y: 8
                        width: parent.width
                        height: 3
                        radius: 1.5
                        color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.08)

                        Rectangle {
                            objectName: "panelSubtasksBar"
                            width: track.width * (root.subtasks !== null ? root.subtasks.progress : 0)
                            height: track.height
                            radius: 1.5
                            color: root.theme.intensityColor(4)

                            Behavior on width {
                                enabled: !root.theme.reducedMotion

                                NumberAnimation {
                                    duration: 200
                                    easing.type: Easing.Bezier
                                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                                }
                            }
                        }
                    }
                }

                // The open subtasks; from two on, each is dragged by its row to a new place.
                DraggableSubtaskList {
                    width: content.width
                    panel: root.subtasks
                    theme: root.theme
                    rowNamePrefix: "panelSubtaskRow_"
                }

                Pressable {
                    objectName: "panelCompletedSubtasksToggle"
                    visible: root.subtasks !== null && root.subtasks.completedCountLabel !== ""
                    width: content.width
                    height: visible ? 32 : 0
                    theme: root.theme
                    borderRadius: 6
                    hoverColor: root.theme.surfaceSunken
                    label: root.subtasks !== null ? root.subtasks.completedCountLabel : ""
                    onActivated: root.subtasks.toggleCompleted()

                    Item {
                        width: content.width
                        height: 32

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.subtasks !== null && root.subtasks.showCompleted ? "\ue5ce" : "\ue5cf"
                            textFormat: Text.PlainText
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 16
                            color: root.theme.inkMuted
                        }

                        Text {
                            x: 24
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.subtasks !== null ? root.subtasks.completedCountLabel : ""
                            textFormat: Text.PlainText
                            font: root.theme.textFont("labelMedium")
                            color: root.theme.inkMuted
                        }
                    }
                }

                Repeater {
                    model: root.subtasks !== null ? root.subtasks.completedRows : []

                    delegate: TaskRow {
                        required property TaskRowController modelData

                        objectName: "panelCompletedSubtaskRow_" + (modelData ? modelData.taskId : "")
                        width: content.width
                        row: modelData
                        theme: root.theme
                    }
                }

                // The window's "Add subtask" row, while the task is open.
                Item {
                    id: addSlot

                    objectName: "panelAddSubtaskSlot"
                    visible: !root.page.completed
                    width: content.width
                    height: visible && root.addSubtask ? root.addSubtask.height : 0

                    Binding {
                        when: root.addSubtask !== null
                        root.addSubtask.parent: addSlot
                        root.addSubtask.width: addSlot.width
                    }
                }
            }

            SectionSlot {
                objectName: "panelTaskAttachmentsSlot"
                sectionItem: root.attachments
            }

            SectionSlot {
                objectName: "panelTaskConnectionsSlot"
                sectionItem: root.connections
            }

            Item {
                width: 1
                height: 16
            }

            Text {
                text: "DETAILS"
                textFormat: Text.PlainText
                font: root.theme.textFont("labelSmall", { weight: Font.Bold, letterSpacing: 1.76 })
                color: root.theme.inkTertiary
            }

            Item {
                width: 1
                height: 8
            }

            Text {
                objectName: "panelTaskCreated"
                width: content.width
                text: root.page.createdText
                textFormat: Text.PlainText
                font: root.theme.textFont("labelMedium")
                color: root.theme.inkMuted
            }

            Text {
                objectName: "panelTaskCompleted"
                visible: root.page.completedText !== ""
                width: content.width
                topPadding: 4
                text: root.page.completedText
                textFormat: Text.PlainText
                font: root.theme.textFont("labelMedium")
                color: root.theme.inkMuted
            }
        }
    }
}
