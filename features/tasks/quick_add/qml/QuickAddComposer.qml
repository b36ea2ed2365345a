pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Pickers
import Quellory.Tasks.QuickAdd
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The quick-add composer over its QuickAddComposerState: the Task/Note switch, the title with its
// parsed phrases highlighted, the parse notes, the description, the attribute chips and the action
// bar. Ctrl+Enter submits from either field; Escape takes back one parsed phrase per press and only
// then passes on (the surface closes).
FocusScope {
    id: composer

    required property QuickAddComposerState composerState
    required property WindowTheme theme
    // The title's "@", "#", "!", "/" and ">" popups; none: the title has no inline triggers.
    property InlineTriggerController triggers: null
    // The description's "@" popup; none: the description has no inline trigger.
    property InlineTriggerController descriptionTriggers: null
    // The title field, for the inline trigger popups to hook into.
    readonly property alias titleField: title
    // The height the composer may take; the fields scroll beyond it less 48.
    property real availableHeight: 600
    // Large text gives the attribute buttons a row of their own, "Cancel" and submit below them.
    readonly property bool footerStacked: ControlsStyle.isLargeText(largeTextProbe.height)

    FontMetrics {
        id: largeTextProbe

        font: composer.theme.textFont("dialogTitle") // the 17-point style
    }

    implicitWidth: 520
    implicitHeight: column.implicitHeight
    // The title takes the keys once the composer is drawn.
    Timer {
        interval: 0
        running: true
        onTriggered: title.forceActiveFocus()
    }

    // While a trigger's popup is open, its keys go to the popup.
    QtObject {
        id: keyRelay

        readonly property bool open: composer.triggers !== null && composer.triggers.popup !== null

        function handleKey(event: KeyEvent): bool {
            return composer.triggers !== null && composer.triggers.handleKey(event.key)
        }
    }
    InlineTriggerPopup {
        theme: composer.theme
        controller: composer.triggers
        field: title
    }
    QtObject {
        id: descriptionKeyRelay

        readonly property bool open: composer.descriptionTriggers !== null && composer.descriptionTriggers.popup !== null

        function handleKey(event: KeyEvent): bool {
            return composer.descriptionTriggers !== null && composer.descriptionTriggers.handleKey(event.key)
        }
    }
    InlineTriggerPopup {
        theme: composer.theme
        controller: composer.descriptionTriggers
        field: description
    }
    // A mention chosen for the description's "@": the description holds its token from now on.
    Connections {
        target: composer.descriptionTriggers
        function onMentionChosen(start: int, end: int, id: string, kind: string, label: string) {
            const caret = composer.composerState.chooseDescriptionMention(start, end, id, kind, label)
            description.editor.text = composer.composerState.description
            description.editor.cursorPosition = caret
        }
    }
    // Tags typed as "#name" are taken out of the title on submit.
    Connections {
        target: composer.composerState
        function onTitleRewritten() {
            title.editor.text = composer.composerState.title
            title.editor.cursorPosition = title.editor.length
        }
    }
    // A choice cuts the trigger and its word out of the title.
    Connections {
        target: composer.triggers
        function onTextEdited(text: string, caret: int) {
            title.editor.text = text
            title.editor.cursorPosition = caret
        }
        // A mention chosen for "@": the title holds its token from now on.
        function onMentionChosen(start: int, end: int, id: string, kind: string, label: string) {
            const caret = composer.composerState.chooseMention(start, end, id, kind, label)
            title.editor.text = composer.composerState.title
            title.editor.cursorPosition = caret
        }
    }

    function submitFromKeys() {
        composer.composerState.submit()
    }

    function anchorOf(item) {
        const point = item.mapToItem(null, 0, 0)
        return Qt.rect(point.x, point.y, item.width, item.height)
    }

    Binding {
        target: composer.composerState
        property: "highlightColor"
        value: composer.theme.accent
    }

    Keys.onShortcutOverride: event => {
        // An open trigger popup takes Escape first, then a parsed phrase, and only then the surface.
        if (event.key === Qt.Key_Escape && (composer.composerState.canTakeBackParse
                                            || (composer.triggers !== null && composer.triggers.popup !== null)
                                            || (composer.descriptionTriggers !== null
                                                && composer.descriptionTriggers.popup !== null)))
            event.accepted = true
    }
    Keys.onEscapePressed: event => {
        event.accepted = !event.isAutoRepeat && composer.composerState.escape()
    }

    // A tap outside the fields takes the focus away from them.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            composer.forceActiveFocus()
            mouse.accepted = false
        }
    }

    Column {
        id: column

        width: composer.width

        Row {
            objectName: "composerTypeSwitch"
            x: 20
            topPadding: 16
            bottomPadding: 8
            spacing: 8

            ComposerTypeTab {
                objectName: "composerTypeTask"
                theme: composer.theme
                text: "Task"
                icon: composer.composerState.glyph("check_circle_outline")
                selected: composer.composerState.isTask
                onActivated: composer.composerState.setItemType("task")
            }
            ComposerTypeTab {
                objectName: "composerTypeNote"
                theme: composer.theme
                text: "Note"
                icon: composer.composerState.glyph("description")
                selected: !composer.composerState.isTask
                onActivated: composer.composerState.setItemType("note")
            }
        }

        Flickable {
            id: fields

            width: composer.width
            height: Math.min(fieldColumn.implicitHeight, Math.max(composer.availableHeight - 48, 80))
            contentHeight: fieldColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            Column {
                id: fieldColumn

                x: 20
                width: fields.width - 40
                spacing: 8

                ComposerTitleField {
                    id: title

                    objectName: "composerTitle"
                    width: parent.width
                    focus: true
                    theme: composer.theme
                    initialText: composer.composerState.title
                    placeholder: composer.composerState.titleHint
                    textFont: composer.theme.textFont("bodyLarge", { weight: Font.Medium })
                    Component.onCompleted: composer.composerState.setTitlePainter(title.painter)
                    keyRelay: composer.triggers ? keyRelay : null
                    takesTokenBefore: caret => {
                        const at = composer.composerState.removeTitleTokenBefore(caret)
                        if (at < 0)
                            return false
                        title.editor.text = composer.composerState.title
                        title.editor.cursorPosition = at
                        return true
                    }
                    onEdited: (text, selectionStart, selectionEnd) => {
                        composer.composerState.setTitleValue(text, selectionStart, selectionEnd)
                        if (composer.triggers)
                            composer.triggers.update(text, selectionEnd)
                    }
                    onTapped: position => composer.composerState.tapTitleAt(position)
                    onEnterPressed: modifiers => {
                        const submitting = (modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0
                        if (submitting || (composer.composerState.isTask && !(modifiers & Qt.ShiftModifier)))
                            composer.submitFromKeys()
                        else
                            description.forceActiveFocus()
                    }
                }

                Column {
                    objectName: "composerParseNotes"
                    width: parent.width
                    visible: composer.composerState.parseNotes.length > 0

                    Repeater {
                        model: composer.composerState.parseNotes

                        delegate: Text {
                            required property string modelData

                            objectName: "composerParseNote"
                            width: parent.width
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: composer.theme.textFont("caption")
                            color: composer.theme.inkMuted
                        }
                    }
                }

                ComposerTitleField {
                    id: description

                    objectName: "composerDescription"
                    width: parent.width
                    theme: composer.theme
                    multiLine: true
                    minimumHeight: 60
                    initialText: composer.composerState.description
                    placeholder: composer.composerState.descriptionHint
                    textColor: composer.theme.inkSecondary
                    keyRelay: composer.descriptionTriggers ? descriptionKeyRelay : null
                    tokens: composer.composerState.descriptionTokenList
                    takesTokenBefore: caret => {
                        const at = composer.composerState.removeDescriptionTokenBefore(caret)
                        if (at < 0)
                            return false
                        description.editor.text = composer.composerState.description
                        description.editor.cursorPosition = at
                        return true
                    }
                    onEdited: (text, selectionStart, selectionEnd) => {
                        composer.composerState.setDescription(text)
                        if (composer.descriptionTriggers)
                            composer.descriptionTriggers.update(text, selectionEnd)
                    }
                    onEnterPressed: composer.submitFromKeys()
                }

                Column {
                    objectName: "composerUploads"
                    width: parent.width
                    spacing: 4
                    visible: composer.composerState.uploads.length > 0

                    Repeater {
                        model: composer.composerState.uploads

                        delegate: ComposerUploadRow {
                            id: upload

                            required property var modelData

                            width: parent.width
                            entry: modelData
                            theme: composer.theme
                            onRetry: composer.composerState.retryUpload(upload.entry.id)
                            onRemove: composer.composerState.removeUpload(upload.entry.id)
                        }
                    }
                }

                Item {
                    width: 1
                    height: 4
                }
            }
        }

        // The line between the fields and the action bar.
        Rectangle {
            objectName: "composerFieldsLine"
            width: composer.width
            height: 1
            color: composer.theme.border
        }

        Flickable {
            id: attributeBar

            objectName: "composerAttributeBar"
            width: composer.width
            height: chipRow.implicitHeight + 8
            contentWidth: chipRow.implicitWidth + 24
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chipRow

                x: 12
                y: 6
                spacing: 4

                Repeater {
                    model: composer.composerState.attributeChips

                    delegate: ComposerChip {
                        id: attributeChip

                        required property var modelData

                        entry: modelData
                        theme: composer.theme
                        onActivated: composer.composerState.openAttribute(attributeChip.entry.attribute,
                                                                          composer.anchorOf(attributeChip))
                    }
                }
            }
        }

        Item {
            id: actionBar

            objectName: "composerFooter"
            width: composer.width
            height: composer.footerStacked ? 54 + 46 : 54

            Row {
                id: actionChips

                x: 12
                y: (54 - height) / 2
                spacing: 4

                Repeater {
                    model: composer.composerState.actionChips

                    delegate: ComposerChip {
                        id: actionChip

                        required property var modelData

                        entry: modelData
                        theme: composer.theme
                        preferredWidth: ((composer.footerStacked ? actionBar.width - 12 : cancel.x - 16) - 12)
                                        / Math.max(1, composer.composerState.actionChips.length)
                        onActivated: composer.composerState.openAttribute(actionChip.entry.attribute,
                                                                          composer.anchorOf(actionChip))
                    }
                }
            }

            Pressable {
                id: cancel

                objectName: "composerCancel"
                anchors.right: submit.left
                anchors.rightMargin: 8
                y: submit.y + (submit.height - height) / 2
                theme: composer.theme
                label: "Cancel"
                borderRadius: 6
                hoverColor: composer.theme.subtleTint
                implicitWidth: cancelText.implicitWidth + 24
                implicitHeight: 34
                onActivated: composer.composerState.cancel()

                Text {
                    id: cancelText

                    text: "Cancel"
                    textFormat: Text.PlainText
                    font: composer.theme.textFont("labelLarge", { weight: Font.Medium })
                    color: composer.theme.inkSecondary
                }
            }

            ComposerSubmitButton {
                id: submit

                anchors.right: parent.right
                anchors.rightMargin: 12
                y: composer.footerStacked ? 54 + (46 - height) / 2 : (54 - height) / 2
                theme: composer.theme
                text: composer.composerState.submitLabel
                canSubmit: composer.composerState.submitEnabled
                busy: composer.composerState.busy
                onActivated: composer.composerState.submit()
            }
        }
    }
}
