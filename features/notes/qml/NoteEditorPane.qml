pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Notes
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The note's editor pane: the title field, the details line and the tags row above the blocks (focus
// mode leaves out the last two), room below them, and the placeholder over an empty body.
Item {
    id: pane

    required property NotePageModel page
    required property WindowTheme theme
    property real padding: 24

    Column {
        id: header

        x: pane.padding
        width: pane.width - 2 * pane.padding
        topPadding: 8
        bottomPadding: 20
        spacing: 8

        TextField {
            id: titleField

            objectName: "noteTitleField"
            width: parent.width
            text: pane.page.title
            placeholderText: pane.page.displayTitle
            font: pane.theme.textFont("headlineSmall")
            color: pane.theme.ink
            placeholderTextColor: pane.theme.inkTertiary
            background: null
            leftPadding: 0
            onTextEdited: pane.page.titleEdited(titleField.text)
            Keys.onReturnPressed: pane.page.focusBodyFromTitle()
            Keys.onEnterPressed: pane.page.focusBodyFromTitle()
        }

        Text {
            objectName: "noteDetails"
            visible: !pane.page.focusMode
            width: parent.width
            text: pane.page.details
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: pane.theme.inkSecondary
            font: pane.theme.textFont("bodySmall")
        }

        EntityTagsRow {
            objectName: "noteTagsRow"
            visible: !pane.page.focusMode
            // The glyph lines up with the title's text.
            x: -padding
            width: parent.width + padding
            theme: pane.theme
            tags: pane.page.tags
            onOpenTagPicker: anchor => pane.page.openTagPicker(anchor)
        }
    }

    BlockEditor {
        id: body

        objectName: "noteBody"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        x: pane.padding
        width: pane.width - 2 * pane.padding
        editor: pane.page.editor as BlockEditorView
        bottomMargin: 80
        // A to-do made into a task shows the task with a task's open circle.
        labelMark: "○  "
        textFont: pane.theme.textFont("bodyLarge")
        textColor: pane.theme.ink
        selectionColor: pane.theme.selectionFill

        Text {
            objectName: "noteBodyPlaceholder"
            visible: pane.page.bodyEmpty
            y: 3
            text: pane.page.placeholder
            textFormat: Text.PlainText
            color: pane.theme.inkTertiary
            font: pane.theme.textFont("bodyLarge")
        }
    }
}
