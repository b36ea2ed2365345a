pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Ui.Controls

// One note of a note list screen: title (mentions open their items), date and pin mark, then the
// preview. A click opens the note; in selection mode (or with Ctrl or Shift) it picks it; a right
// click opens the note's menu where the window offers one.
Pressable {
    id: row

    required property var modelData
    required property NoteListScreenBase screen
    // Only the preview line: the day header above names a daily note's day.
    property bool compact: false

    objectName: "noteRow_" + row.modelData.id
    height: rowColumn.implicitHeight + 16
    borderRadius: 8
    label: row.modelData.title
    hoverColor: Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.04)
    onActivated: row.screen.openNote(row.modelData.id)

    // Above the row's own press area: a press on a mention of the title opens the mentioned item;
    // any other press goes on to the row.
    MouseArea {
        property string pressedLink

        parent: row
        width: row.width
        height: row.height
        onPressed: mouse => {
            const at = mapToItem(rowTitle, mouse.x, mouse.y)
            pressedLink = rowTitle.linkAt(at.x, at.y)
            mouse.accepted = pressedLink !== ""
        }
        onClicked: row.screen.openTitleMention(row.modelData.id, Number(pressedLink))
    }

    // A selected note: a light tint of the text colour and a border.
    Rectangle {
        objectName: "selectedTint_" + row.modelData.id
        parent: row
        visible: row.screen.selection.selecting && row.screen.selection.revision >= 0
                 && row.screen.selection.isSelected(row.modelData.id)
        width: row.width
        height: row.height
        radius: 8
        color: Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.04)
        border.width: 1
        border.color: row.theme.border
    }
    // Above the rest: in selection mode every click picks; outside it a Ctrl or Shift click
    // starts it.
    MouseArea {
        objectName: "selectArea_" + row.modelData.id
        parent: row
        width: row.width
        height: row.height
        onPressed: mouse => {
            const modified = (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier | Qt.MetaModifier)) !== 0;
            mouse.accepted = row.screen.selection.selecting || modified;
        }
        onClicked: mouse => row.screen.selection.clickNote(row.modelData.id, mouse.modifiers)
    }

    TapHandler {
        enabled: row.screen.hasNoteMenu()
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => row.screen.openNoteMenu(row.modelData.id, Qt.rect(eventPoint.scenePosition.x, eventPoint.scenePosition.y, 1, 1))
    }

    Item {
        width: row.width
        height: row.height
    }
    Column {
        id: rowColumn

        x: 12
        y: 8
        width: row.width - 24
        spacing: 2

        Row {
            visible: !row.compact || row.modelData.preview.length === 0
            width: rowColumn.width
            spacing: 8

            Text {
                visible: row.modelData.pinned
                anchors.verticalCenter: parent.verticalCenter
                // push_pin
                text: String.fromCodePoint(0xF10D)
                textFormat: Text.PlainText
                font.family: ControlIcons.family
                font.pixelSize: 14
                color: row.theme.accent
            }
            Text {
                id: rowTitle

                objectName: "noteRowTitle"
                width: rowColumn.width - dateText.implicitWidth - 8 - (row.modelData.pinned ? 22 : 0)
                // escaped markup: mentionTitleMarkup escapes every run of the title (a mention in its
                // kind's colour, a link to its item)
                text: row.modelData.titleMarkup
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: row.theme.ink
                linkColor: rowTitle.color
                font: row.theme.textFont("rowTitle")
            }
            Text {
                id: dateText

                text: row.modelData.dateText
                textFormat: Text.PlainText
                color: row.theme.inkTertiary
                font: row.theme.textFont("caption")
            }
        }
        Text {
            visible: text.length > 0
            width: rowColumn.width
            text: row.modelData.preview
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            color: row.theme.inkSecondary
            font: row.theme.textFont("bodyMedium")
        }
    }
}
