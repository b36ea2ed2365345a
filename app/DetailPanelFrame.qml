pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App
import Quellory.App.Shell
import Quellory.Attachments
import Quellory.Connections
import Quellory.Notes
import Quellory.Tasks.Detail
import Quellory.Tasks.Editing
import Quellory.Tasks.Pickers
import Quellory.Ui.Theme

// The side detail panel: its header, a divider, then what it shows. A task gets the task page's
// model with the window's title and description editor and "Add subtask" row; a note its note
// page; the daily note today's note in its editor, without a title. Each is made anew for another
// identifier, so nothing of the previous one lingers.
Rectangle {
    id: frame

    required property WindowContext windowContext
    required property DetailPanelDock dock
    readonly property WindowTheme theme: frame.windowContext.theme
    readonly property TaskEditors editors: frame.windowContext.pages.createFeaturePanel("taskEditors", frame, "task", "") as TaskEditors
    // DetailPanelContent's kinds.
    readonly property bool showsTask: frame.dock.contentKind === 1
    readonly property bool showsNote: frame.dock.contentKind === 2
    readonly property bool showsDailyNote: frame.dock.contentKind === 0

    objectName: "detailPanelFrame"
    color: frame.theme.background

    DetailPanelHeader {
        id: header

        objectName: "detailPanelHeader"
        width: frame.width
        height: implicitHeight
        dock: frame.dock
        theme: frame.theme
    }

    Rectangle {
        id: divider

        y: header.height
        width: frame.width
        height: 1
        color: frame.theme.divider
    }

    Repeater {
        model: frame.showsTask ? [frame.dock.contentId] : []

        delegate: Item {
            id: panelTask

            // Let go of: its models fall silent now, before Qt deletes its items.
            Component.onDestruction: if (frame.windowContext) frame.windowContext.pages.pageTakenDown(panelTask)

            required property string modelData
            readonly property TaskDetailPageModel pageModel: frame.windowContext.pages.createFeaturePanel("detailTask", panelTask, "task", panelTask.modelData) as TaskDetailPageModel

            objectName: "detailPanelTask"
            y: divider.y + divider.height
            width: frame.width
            height: frame.height - y

            DetailPanelTask {
                id: taskView

                anchors.fill: parent
                page: panelTask.pageModel
                theme: frame.theme
                editor: TaskEditorPane {
                    id: pane

                    objectName: "taskEditorPane"
                    height: implicitHeight
                    taskId: panelTask.modelData
                    editors: frame.editors
                    theme: frame.theme
                    windowHeight: panelTask.height
                    titleRole: "titleMedium"
                    titleBold: true
                    triggers: panelTask.pageModel.titleTriggers as InlineTriggerController
                }
                addSubtask: AddSubtaskRow {
                    theme: frame.theme
                    editorModel: pane.model
                }
                attachments: AttachmentsPanel {
                    model: frame.windowContext.pages.createFeaturePanel("attachments", panelTask, "task", panelTask.modelData) as AttachmentsPanelModel
                    theme: frame.theme
                    editable: !panelTask.pageModel.completed
                    compactWhenEmpty: true
                }
                connections: ItemConnectionsSection {
                    model: frame.windowContext.pages.createFeaturePanel("connectionsSection", panelTask, "task", panelTask.modelData) as ItemConnectionsSectionModel
                    panelModel: frame.windowContext.pages.createFeaturePanel("connections", panelTask, "task", panelTask.modelData) as ConnectionsPanelModel
                    theme: frame.theme
                    sideInset: 0
                    limitHeight: false
                }
            }

            Connections {
                target: panelTask.pageModel

                function onVersionHistoryRequested() {
                    pane.model.openVersionHistory()
                }
            }
        }
    }

    Repeater {
        model: frame.showsNote ? [frame.dock.contentId] : []

        delegate: Item {
            id: panelNote

            // Let go of: its models fall silent now, before Qt deletes its items.
            Component.onDestruction: if (frame.windowContext) frame.windowContext.pages.pageTakenDown(panelNote)

            required property string modelData
            readonly property NotePageModel pageModel: frame.windowContext.pages.createFeaturePanel("note", panelNote, "note", panelNote.modelData) as NotePageModel

            objectName: "detailPanelNote"
            y: divider.y + divider.height
            width: frame.width
            height: frame.height - y

            NotePage {
                anchors.fill: parent
                page: panelNote.pageModel
                theme: frame.theme
                takesFindKeyUnfocused: false
                routed: false
                connections: ItemConnectionsSection {
                    model: frame.windowContext.pages.createFeaturePanel("connectionsSection", panelNote, "note", panelNote.modelData) as ItemConnectionsSectionModel
                    panelModel: frame.windowContext.pages.createFeaturePanel("connections", panelNote, "note", panelNote.modelData) as ConnectionsPanelModel
                    theme: frame.theme
                    sideInset: 0
                    limitHeight: false
                }
            }
        }
    }

    Repeater {
        model: frame.showsDailyNote ? [0] : []

        delegate: Item {
            id: panelDaily

            // Let go of: its models fall silent now, before Qt deletes its items.
            Component.onDestruction: if (frame.windowContext) frame.windowContext.pages.pageTakenDown(panelDaily)

            readonly property DailyNotePanelModel panelModel: frame.windowContext.pages.createFeaturePanel("dailyNote", panelDaily, "note", "") as DailyNotePanelModel

            objectName: "detailPanelDailyNote"
            y: divider.y + divider.height
            width: frame.width
            height: frame.height - y

            DailyNotePanel {
                anchors.fill: parent
                panel: panelDaily.panelModel
                theme: frame.theme

                Repeater {
                    model: panelDaily.panelModel.state === "note" ? [panelDaily.panelModel.noteId] : []

                    delegate: Item {
                        id: dailyNote

                        // Let go of: its models fall silent now, before Qt deletes its items.
                        Component.onDestruction: if (frame.windowContext) frame.windowContext.pages.pageTakenDown(dailyNote)

                        required property string modelData
                        readonly property NotePageModel pageModel: frame.windowContext.pages.createFeaturePanel("note", dailyNote, "note", dailyNote.modelData) as NotePageModel

                        width: panelDaily.width
                        height: panelDaily.height

                        Repeater {
                            model: dailyNote.pageModel.editor !== null ? 1 : 0

                            delegate: NoteEditorPane {
                                width: dailyNote.width
                                height: dailyNote.height
                                page: dailyNote.pageModel
                                theme: frame.theme
                                padding: 16
                                showsHeader: false
                            }
                        }
                    }
                }
            }
        }
    }
}
