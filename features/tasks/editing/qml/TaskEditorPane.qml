pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Attachments
import Quellory.Editor.View
import Quellory.Notes.TaskBlocks
import Quellory.Tasks.Editing
import Quellory.Tasks.Pickers
import Quellory.Tasks.Tokens
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A task's title and description, edited in place: the title field, the save-status line and the
// description in a compact block editor whose height follows its text.
Item {
    id: pane

    required property string taskId
    required property WindowTheme theme
    required property TaskEditors editors
    readonly property TaskEditorModel model: pane.editors.create(pane)
    // The window's height, which bounds how tall the description may grow.
    property real windowHeight: 800
    // The side panel's narrow column takes a smaller, bold title.
    property string titleRole: "headlineSmall"
    property bool titleBold: false
    // The title's inline "#", "!", "/", ">" and "@" popups; none: the title has no inline triggers.
    property InlineTriggerController triggers: null

    objectName: "taskEditorPane"
    implicitHeight: content.implicitHeight

    Binding {
        pane.model.taskId: pane.taskId
    }

    InlineTriggerPopup {
        theme: pane.theme
        controller: pane.triggers
        field: QtObject {
            readonly property Item editor: titleField
        }
    }
    // A choice cuts the trigger and its word out of the title; a mention becomes its token.
    Connections {
        target: pane.triggers

        function onTextEdited(text: string, caret: int) {
            titleField.text = text
            titleField.cursorPosition = caret
        }
        function onMentionChosen(start: int, end: int, id: string, kind: string, label: string) {
            const caret = pane.model.chooseTitleMention(start, end, id, kind, label)
            titleField.text = pane.model.title
            titleField.cursorPosition = caret
        }
    }

    Text {
        objectName: "taskEditorState"
        visible: pane.model.state !== "loaded"
        width: pane.width
        text: pane.model.state === "error" ? pane.model.errorMessage
            : pane.model.state === "missing" ? "This task is no longer available." : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: pane.theme.inkSecondary
        font: pane.theme.textFont("bodyMedium")
    }

    Column {
        id: content

        visible: pane.model.state === "loaded"
        width: pane.width
        spacing: 4

        // The title: plain, editable text whose mentions and tags are painted as tokens.
        Item {
            width: parent.width
            height: titleField.implicitHeight

            TextEdit {
                id: titleField

                objectName: "taskTitleField"
                width: parent.width
                activeFocusOnTab: !titleField.readOnly
                Accessible.role: Accessible.EditableText
                Accessible.name: "Task name"
                text: pane.model.title
                readOnly: pane.model.readOnly
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                // A completed task's title is struck through in the third ink.
                font: pane.theme.textFont(pane.titleRole, pane.titleBold ? { weight: Font.Bold, strikeout: pane.model.readOnly }
                                                                         : { strikeout: pane.model.readOnly })
                color: pane.model.readOnly ? pane.theme.inkTertiary : pane.theme.ink
                selectionColor: pane.theme.selectionFill
                selectedTextColor: pane.theme.ink
                // The model's own title coming back is no edit.
                onTextChanged: {
                    if (titleField.text !== pane.model.title)
                        pane.model.titleEdited(titleField.text)
                    if (pane.triggers && titleField.activeFocus)
                        pane.triggers.update(titleField.text, titleField.cursorPosition)
                }
                onCursorPositionChanged: {
                    if (pane.triggers && titleField.activeFocus)
                        pane.triggers.update(titleField.text, titleField.cursorPosition)
                }
                // While a trigger's popup is open, its keys (arrows, Enter, Tab, Escape) go to it.
                function relayToPopup(key: int): bool {
                    return pane.triggers !== null && pane.triggers.popup !== null && pane.triggers.handleKey(key)
                }
                Keys.priority: Keys.BeforeItem
                Keys.onPressed: event => {
                    if (titleField.relayToPopup(event.key) || FocusSteps.passTab(titleField, event.key, event.modifiers)
                            || titleField.removeWholeToken(event))
                        event.accepted = true
                }
                // One Backspace takes a mention or a tag away whole.
                function removeWholeToken(event: KeyEvent): bool {
                    if (event.key !== Qt.Key_Backspace || event.modifiers !== Qt.NoModifier || titleField.readOnly
                            || titleField.selectionStart !== titleField.selectionEnd)
                        return false
                    const caret = pane.model.removeTitleTokenBefore(titleField.cursorPosition)
                    if (caret < 0)
                        return false
                    titleField.text = pane.model.title
                    titleField.cursorPosition = caret
                    return true
                }
                // One line of text: Enter goes on to the description.
                Keys.onReturnPressed: event => {
                    event.accepted = true
                    if (!titleField.relayToPopup(event.key))
                        descriptionScope.forceActiveFocus()
                }
                Keys.onEnterPressed: event => {
                    event.accepted = true
                    if (!titleField.relayToPopup(event.key))
                        descriptionScope.forceActiveFocus()
                }

                MentionTextHighlighter {
                    document: titleField.textDocument
                    ink: pane.theme.ink
                    tokens: pane.model.titleTokens
                }
            }

            Text {
                visible: titleField.text.length === 0
                width: parent.width
                text: "Task name"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: titleField.font
                color: pane.theme.inkMuted
            }
        }

        // The stored title's length, from 450 characters on.
        Text {
            objectName: "taskTitleCounter"
            visible: pane.model.titleCounterShown
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: pane.model.titleCounterText
            textFormat: Text.PlainText
            font: pane.theme.textFont("caption", { weight: Font.Medium })
            color: pane.model.titleTooLong ? pane.theme.error : pane.theme.inkSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: pane.model.titleCounterLabel
        }

        // The description's find bar (Ctrl+F, Ctrl+H with its replace row), above it while open.
        Repeater {
            model: pane.model.editor !== null ? [pane.model.editor] : []

            delegate: EditorFindBar {
                id: descriptionFind

                required property var modelData

                visible: descriptionFind.find !== null && descriptionFind.find.open
                width: content.width
                height: descriptionFind.visible ? descriptionFind.implicitHeight : 0
                find: (descriptionFind.modelData as UnifiedEditorModel).find
                theme: pane.theme
                // The description takes the keys back.
                onClosed: descriptionScope.forceActiveFocus()
            }
        }

        Item {
            id: descriptionArea

            objectName: "taskDescriptionArea"
            width: parent.width
            height: pane.model.descriptionShown && pane.model.editor
                    ? pane.model.descriptionHeight(width - 24, pane.windowHeight) + 16 : 0
            clip: true

            Behavior on height {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                }
            }

            // The compact frame: a tinted fill and an accent bottom border while the editor has focus.
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: descriptionScope.activeFocus ? pane.theme.accentTint : "transparent"

                Behavior on color {
                    ColorAnimation {
                        duration: 200
                    }
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 2
                    color: pane.theme.accent
                    opacity: descriptionScope.activeFocus ? 1 : 0

                    Behavior on opacity {
                        NumberAnimation {
                            duration: 200
                        }
                    }
                }
            }

            FocusScope {
                id: descriptionScope

                x: 12
                y: 8
                width: parent.width - 24
                height: parent.height - 16

                // Made once the task has loaded: the editor needs its view.
                // One editor per view: a new view (another version loaded) makes a new one.
                Repeater {
                    model: pane.model.editor !== null ? [pane.model.editor] : []

                    delegate: UnifiedEditor {
                        id: description

                        required property var modelData

                        objectName: "taskDescriptionEditor"
                        blockName: "Description"
                        width: descriptionScope.width
                        height: descriptionScope.height
                        composition: description.modelData as UnifiedEditorModel
                        theme: pane.theme
                        fadeColor: descriptionScope.activeFocus ? Qt.tint(pane.theme.background, pane.theme.accentTint)
                                                                : pane.theme.background
                        blockFrames: frames.byType

                        // A picture in the description is drawn from the service and opens large on a
                        // tap; a task block is its task's card, as in a note.
                        TaskCardBlockFrames {
                            id: frames

                            theme: pane.theme
                            editor: description.editor
                            cards: pane.model.taskCards as EmbeddedTaskCards
                            imageLoader: pane.model.imageLoader
                            onOpenImage: url => pictureViewer.show(url, "")
                        }

                        Text {
                            objectName: "taskDescriptionPlaceholder"
                            visible: pane.model.descriptionEmpty && !pane.model.readOnly
                            y: description.emptyTextTop
                            text: pane.model.placeholder
                            textFormat: Text.PlainText
                            color: pane.theme.inkTertiary
                            font: description.textFont
                        }
                    }
                }
            }
        }

        // The save line, at the end of the line under the description.
        Row {
            x: content.width - width
            spacing: 8
            height: statusText.text.length > 0 ? statusText.implicitHeight : 0

            Text {
                id: statusText

                objectName: "taskSaveStatus"
                text: pane.model.saveStatus
                textFormat: Text.PlainText
                color: pane.model.saveFailed ? pane.theme.error : pane.theme.inkTertiary
                font: pane.theme.textFont("caption")
            }

            Pressable {
                objectName: "taskSaveShowWhy"
                visible: pane.model.saveFailed
                theme: pane.theme
                borderRadius: 4
                label: "Show why"
                onActivated: pane.model.showWhy()

                Text {
                    text: "Show why"
                    textFormat: Text.PlainText
                    color: pane.theme.accent
                    font: pane.theme.textFont("caption")
                }
            }
        }
    }

    ImageViewer {
        id: pictureViewer

        theme: pane.theme
        loader: pane.model.imageLoader
    }
}
