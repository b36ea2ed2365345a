pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The notes screen: the title with the Notes and Journal tabs; on Notes the filter bar (All, Inbox,
// an area or project, custom criteria, "Save as filter") and the search field above the notes of
// the filter; on Journal the journal's entries, newest day first. A row opens its note; in selection
// mode (the row menu's "Select", or a Ctrl or Shift click) a click picks it and the bar along the
// bottom acts on the picked notes.
Item {
    id: root

    required property NotesScreenModel screen
    required property WindowTheme theme

    readonly property bool journal: root.screen.tab === "journal"
    readonly property var shownRows: root.journal ? root.screen.journalRows : root.screen.rows

    component Chip: Pressable {
        id: chip

        property bool selected: false

        theme: root.theme
        width: chipCaption.implicitWidth + 24
        height: 30
        borderRadius: 15
        hoverColor: root.theme.surfaceSunken

        Rectangle {
            width: chip.width
            height: chip.height
            radius: 15
            color: chip.selected ? root.theme.accent : "transparent"
            border.width: chip.selected ? 0 : 1
            border.color: root.theme.inkTertiary
        }
        Text {
            id: chipCaption

            // The pressable centres its content box on itself, and the box takes its children's size.
            x: (chip.width - chipCaption.implicitWidth) / 2
            y: (chip.height - chipCaption.implicitHeight) / 2
            text: chip.label
            textFormat: Text.PlainText
            color: chip.selected ? root.theme.onFill : root.theme.inkSecondary
            font: root.theme.textFont("labelLarge", { weight: chip.selected ? Font.Bold : Font.Medium })
        }
    }

    component NoteRow: Pressable {
        id: row

        required property var modelData

        objectName: "noteRow_" + row.modelData.id
        theme: root.theme
        width: notesList.width
        height: rowColumn.implicitHeight + 16
        borderRadius: 8
        label: row.modelData.title
        hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
        onActivated: root.screen.openNote(row.modelData.id)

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
            onClicked: root.screen.openTitleMention(row.modelData.id, Number(pressedLink))
        }

        // A selected note: a light tint of the text colour and a border.
        Rectangle {
            objectName: "selectedTint_" + row.modelData.id
            parent: row
            visible: root.screen.selection.selecting && root.screen.selection.revision >= 0
                     && root.screen.selection.isSelected(row.modelData.id)
            width: row.width
            height: row.height
            radius: 8
            color: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.04)
            border.width: 1
            border.color: root.theme.border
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
                mouse.accepted = root.screen.selection.selecting || modified;
            }
            onClicked: mouse => root.screen.selection.clickNote(row.modelData.id, mouse.modifiers)
        }

        TapHandler {
            enabled: root.screen.hasNoteMenu()
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => root.screen.openNoteMenu(row.modelData.id, Qt.rect(eventPoint.scenePosition.x, eventPoint.scenePosition.y, 1, 1))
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
                    color: root.theme.accent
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
                    color: root.theme.ink
                    linkColor: rowTitle.color
                    font: root.theme.textFont("rowTitle")
                }
                Text {
                    id: dateText

                    text: row.modelData.dateText
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("caption")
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
                color: root.theme.inkSecondary
                font: root.theme.textFont("bodyMedium")
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Column {
        id: page

        x: root.width > 720 ? 32 : 16
        y: 24
        width: root.width - 2 * page.x
        spacing: 14

        Row {
            width: page.width
            spacing: 16

            Text {
                text: "Notes"
                textFormat: Text.PlainText
                color: root.theme.ink
                font: root.theme.textFont("titleLarge")
            }
            Chip {
                objectName: "notesTab"
                anchors.verticalCenter: parent.verticalCenter
                label: "Notes"
                selected: !root.journal
                onActivated: root.screen.tab = "notes"
            }
            Chip {
                objectName: "journalTab"
                anchors.verticalCenter: parent.verticalCenter
                label: "Journal"
                selected: root.journal
                onActivated: root.screen.tab = "journal"
            }
        }

        Flow {
            visible: !root.journal
            width: page.width
            spacing: 8

            Chip {
                objectName: "notesFilterAll"
                label: "All"
                selected: root.screen.filterType === "all"
                onActivated: root.screen.chooseAll()
            }
            Chip {
                objectName: "notesFilterInbox"
                label: "Inbox"
                selected: root.screen.filterType === "inbox"
                onActivated: root.screen.chooseInbox()
            }
            Chip {
                id: placeChip

                objectName: "notesFilterPlace"
                label: root.screen.placeLabel
                selected: root.screen.filterType === "area" || root.screen.filterType === "project"
                onActivated: {
                    const corner = placeChip.mapToItem(null, 0, 0)
                    root.screen.openPlaceMenu(corner.x, corner.y, placeChip.width, placeChip.height)
                }
            }
            Chip {
                objectName: "notesFilterCustom"
                label: "Custom"
                selected: root.screen.filterType === "custom"
                onActivated: root.screen.chooseCustom()
            }
            Chip {
                objectName: "notesSaveAsFilter"
                label: "Save as filter"
                onActivated: root.screen.saveAsFilter()
            }
        }

        SearchField {
            objectName: "notesSearchField"
            visible: !root.journal
            theme: root.theme
            width: Math.min(page.width, 480)
            hint: "Search notes"
            text: root.screen.searchText
            inputName: "notesSearchInput"
            onEdited: text => root.screen.searchText = text
        }
    }

    ListView {
        id: notesList

        objectName: "notesList"
        x: page.x
        y: page.y + page.height + 12
        width: page.width
        height: root.height - notesList.y - (selectionBar.visible ? selectionBar.height : 0)
        clip: true
        spacing: 2
        model: root.shownRows
        // The first rows of a list enter one after another through the shared entrance; later rows,
        // and rows scrolled into view, appear at once.
        delegate: SlideUpEntrance {
            id: entrance

            required property var modelData
            required property int index
            readonly property int entranceDelay: ControlIcons.entranceDelay(entrance.index)

            objectName: "noteEntrance_" + entrance.modelData.id
            theme: root.theme
            width: notesList.width
            height: noteRow.height
            animate: entrance.entranceDelay >= 0 && !notesList.moving
            delay: Math.max(0, entrance.entranceDelay)

            NoteRow {
                id: noteRow

                modelData: entrance.modelData
            }
        }

        Text {
            objectName: "notesEmpty"
            visible: notesList.count === 0
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            text: root.screen.emptyText
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font: root.theme.textFont("bodyMedium")
        }
    }

    // Selection mode: the bar across the bottom, Escape leaves, Ctrl+A selects every shown note.
    MultiSelectBar {
        id: selectionBar

        objectName: "multiSelectBar"
        visible: root.screen.selection.selecting
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        selection: root.screen.selection
        theme: root.theme
    }
    Shortcut {
        sequence: "Escape"
        enabled: root.visible && root.screen.selection.selecting
        onActivated: root.screen.selection.exit()
    }
    Shortcut {
        sequence: "Ctrl+A"
        enabled: root.visible && root.screen.selection.selecting
                 && !(root.Window.activeFocusItem instanceof TextInput || root.Window.activeFocusItem instanceof TextEdit)
        onActivated: root.screen.selection.selectAll()
    }
}
