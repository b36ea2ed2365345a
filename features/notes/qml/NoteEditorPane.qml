pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Notes
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// The note's editor pane: the title field and the details line above the blocks, room below them,
// and the placeholder over an empty body.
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
            width: parent.width
            text: pane.page.details
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: pane.theme.inkSecondary
            font: pane.theme.textFont("bodySmall")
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
