pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.Ui.Layout

// One note in a list: the title (the search text marked, mentions as chips that preview and open
// their items), the preview,
// and the meta line (not-synced mark, the note's place, the update time and tags); "More options"
// while the pointer is over the row. A click, Enter or Space opens the note; in selection mode (or
// with Ctrl or Shift) a click picks it; a secondary click, the context-menu key or Shift+F10 opens
// the note's menu; Delete deletes it and Alt+Up or Alt+Down move it, where the list offers them
// (deleteRequested, moveUpRequested, moveDownRequested). Every text comes from the list's model.
FocusableListRow {
    id: row

    property string noteId
    // The display title as plain text, and as escaped styled text (mentions as links by their index,
    // the search text marked); without the styled form the plain one shows.
    property string title
    property string titleMarkup
    // With a mention in the title: its runs, text ("markup") and mentions ("name", "kindLabel",
    // "kindGlyph", "color", "index", "opens", "highlight"); the mentions show as chips with their
    // preview card.
    property var titleParts: []
    property string preview
    property string metaText
    property string location
    property string locationColor
    property string accessibleName
    property bool pending: false
    property bool pinned: false
    property bool showPinMark: false
    // Only the preview; an empty one reads "Nothing written yet".
    property bool compact: false
    // Room on the left for a drag handle.
    property bool handleGap: false
    property bool selectionMode: false
    property bool selected: false
    property bool hasMenu: false

    signal opened()
    // A click in selection mode or with Ctrl or Shift: the modifiers decide what is picked.
    signal selectClicked(int modifiers)
    signal longPressed()
    signal menuRequested(rect anchor)
    signal mentionActivated(int index)

    readonly property bool hovered: hover.hovered || moreButton.hovered
    readonly property real leadingWidth: row.selectionMode ? 52 : (row.handleGap ? 20 : 0)

    objectName: "noteRow_" + row.noteId
    width: parent ? parent.width : implicitWidth
    height: content.implicitHeight + 16
    hasToggle: row.selectionMode
    Accessible.role: Accessible.ListItem
    Accessible.name: row.accessibleName.length > 0 ? row.accessibleName : "Note: " + row.title
    Accessible.selected: row.selected

    onActivated: row.selectionMode ? row.selectClicked(0) : row.opened()
    onToggled: row.selectClicked(0)
    onContextMenuRequested: position => {
        if (!row.selectionMode && row.hasMenu)
            row.menuRequested(Qt.rect(position.x, position.y, 1, 1))
    }

    HoverHandler {
        id: hover
    }

    // Hover fill, and a selected note's tint and border.
    Rectangle {
        objectName: row.selected && row.selectionMode ? "selectedTint_" + row.noteId : ""
        width: row.width
        height: row.height
        radius: 8
        color: row.selected && row.selectionMode ? Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.06)
               : row.hovered ? Qt.rgba(row.theme.ink.r, row.theme.ink.g, row.theme.ink.b, 0.03) : "transparent"
        border.width: row.selected && row.selectionMode ? 1 : 0
        border.color: row.theme.border
    }

    MouseArea {
        objectName: "noteRowPressArea"
        width: row.width
        height: row.height
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                if (!row.selectionMode && row.hasMenu) {
                    const at = row.mapToItem(null, mouse.x, mouse.y)
                    row.menuRequested(Qt.rect(at.x, at.y, 1, 1))
                }
                return
            }
            const onTitle = row.mapToItem(titleText, mouse.x, mouse.y)
            const link = row.titleMarkup.length > 0 ? titleText.linkAt(onTitle.x, onTitle.y) : ""
            // Selection mode's taps and Ctrl, Meta or Shift taps go to the recognizer below; a press
            // it refused (another button held) picks nothing.
            if (row.selectionMode)
                return
            if (link !== "")
                row.mentionActivated(Number(link))
            else
                row.opened()
        }
        onPressAndHold: {
            if (!row.selectionMode)
                row.longPressed()
        }
    }

    ModifierClickRecognizer {
        objectName: "noteRowSelectArea"
        width: row.width
        height: row.height
        selecting: row.selectionMode
        onClicked: modifiers => row.selectClicked(modifiers)
    }

    // In selection mode: the tick box.
    Rectangle {
        visible: row.selectionMode
        x: 14
        y: 14
        width: 18
        height: 18
        radius: 4
        color: row.selected ? row.theme.accent : "transparent"
        border.width: row.selected ? 0 : 1.5
        border.color: row.theme.inkTertiary

        Text {
            anchors.centerIn: parent
            visible: row.selected
            text: row.theme.iconText(0xE5CA)
            textFormat: Text.PlainText
            color: row.theme.onFill
            font.family: row.theme.iconFontFamily
            font.pixelSize: 14
        }
    }

    Text {
        id: pinMark

        visible: row.showPinMark && row.pinned
        x: row.leadingWidth + 12
        y: 12
        text: row.theme.iconText(0xE4F4)
        textFormat: Text.PlainText
        color: row.theme.inkSecondary
        font.family: row.theme.iconFontFamily
        font.pixelSize: 16
    }

    Column {
        id: content

        x: row.leadingWidth + 12 + (pinMark.visible ? 22 : 0)
        y: 8
        width: row.width - x - 52
        spacing: 0

        Text {
            id: titleText

            objectName: "noteRowTitle"
            visible: !row.compact && row.titleParts.length === 0
            width: content.width
            // escaped markup: mentionTitleMarkup escapes every run of the title; without it the plain title
            text: row.titleMarkup.length > 0 ? row.titleMarkup : row.title
            textFormat: row.titleMarkup.length > 0 ? Text.StyledText : Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: row.theme.ink
            linkColor: titleText.color
            font: row.theme.textFont("rowTitle", { weight: Font.Medium })
        }
        // A title with mentions: its text runs and a chip per mention on one line.
        Row {
            id: titleRunRow

            objectName: "noteRowTitleRuns"
            visible: !row.compact && row.titleParts.length > 0
            width: content.width
            height: visible ? titleText.implicitHeight : 0
            clip: true

            Repeater {
                model: row.titleParts

                Item {
                    id: run

                    required property var modelData

                    width: run.modelData.mention ? chip.implicitWidth + 2 : runText.implicitWidth
                    height: titleRunRow.height

                    Text {
                        id: runText

                        visible: !run.modelData.mention
                        anchors.verticalCenter: parent.verticalCenter
                        // escaped markup: mentionTitleParts escapes every text run
                        text: run.modelData.mention ? "" : run.modelData.markup
                        textFormat: Text.StyledText
                        color: row.theme.ink
                        font: row.theme.textFont("rowTitle", { weight: Font.Medium })
                    }
                    MentionChip {
                        id: chip

                        objectName: "noteTitleMention_" + run.modelData.index
                        visible: run.modelData.mention
                        x: 1
                        anchors.verticalCenter: parent.verticalCenter
                        theme: row.theme
                        name: run.modelData.name
                        kindColor: run.modelData.mention ? run.modelData.color : row.theme.accent
                        kindLabel: run.modelData.kindLabel
                        kindGlyph: run.modelData.kindGlyph
                        tappable: run.modelData.opens && !row.selectionMode
                        highlightRanges: run.modelData.highlight
                        labelFont: row.theme.textFont("rowTitle")
                        onTapped: row.mentionActivated(run.modelData.index)
                    }
                }
            }
        }
        Item {
            visible: previewText.visible && !row.compact
            width: 1
            height: 4
        }
        Text {
            id: previewText

            objectName: "noteRowPreview"
            visible: row.preview.length > 0 || row.compact
            width: content.width
            text: row.preview.length > 0 ? row.preview : "Nothing written yet"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: row.preview.length > 0 ? row.theme.inkSecondary : row.theme.inkMuted
            font: row.theme.textFont("bodySmall", { italic: row.preview.length === 0 })
        }
        Item {
            visible: metaLine.visible
            width: 1
            height: 4
        }
        Row {
            id: metaLine

            objectName: "noteRowMeta"
            visible: row.metaText.length > 0 || row.location.length > 0 || row.pending
            width: content.width
            height: metaCaption.implicitHeight
            spacing: 4

            Text {
                id: pendingMark

                objectName: "notePendingMarker"
                visible: row.pending
                anchors.verticalCenter: parent.verticalCenter
                text: row.theme.iconText(0xEF64)
                textFormat: Text.PlainText
                font.family: row.theme.iconFontFamily
                font.pixelSize: 11
                color: row.theme.inkTertiary
                Accessible.name: "Not synced yet"
                ToolTip.visible: pendingHover.hovered
                ToolTip.text: "Not synced yet"

                HoverHandler {
                    id: pendingHover
                }
            }
            // The place may take what the date and tags leave, never less than half the line; they
            // follow it and take the rest.
            LeadingCappedRow {
                objectName: "noteRowPlaceAndDate"
                width: metaLine.width - (pendingMark.visible ? pendingMark.implicitWidth + metaLine.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                reserve: Math.min(metaCaption.implicitWidth, width / 2)

                // Always shown (zero wide without a place), so the date is always the second child.
                Item {
                    id: place

                    implicitWidth: row.location.length > 0 ? 6 + 4 + locationText.implicitWidth + separator.implicitWidth + 4 : 0
                    implicitHeight: metaCaption.implicitHeight
                    clip: true

                    Rectangle {
                        visible: row.location.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: row.locationColor.length > 0 ? row.locationColor : row.theme.ink
                    }
                    Text {
                        id: locationText

                        objectName: "noteRowLocation"
                        visible: row.location.length > 0
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, place.width - x - separator.implicitWidth - 4)
                        text: row.location
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: row.theme.inkSecondary
                        font: row.theme.textFont("caption", { weight: Font.Medium })
                    }
                    // Kept when the name is cut short.
                    Text {
                        id: separator

                        visible: row.location.length > 0 && row.metaText.length > 0
                        x: locationText.x + Math.min(locationText.implicitWidth, locationText.width)
                        anchors.verticalCenter: parent.verticalCenter
                        text: visible ? "  ·" : ""
                        textFormat: Text.PlainText
                        color: row.theme.inkMuted
                        font: row.theme.textFont("caption", { weight: Font.Medium })
                    }
                }
                Text {
                    id: metaCaption

                    objectName: "noteRowDate"
                    text: row.metaText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.theme.inkSecondary
                    font: row.theme.textFont("caption", { weight: Font.Medium })
                }
            }
        }
    }

    // "More options": shown while the pointer is over the row or the row has the focus; hidden, it
    // is not in the accessibility tree.
    Pressable {
        id: moreButton

        readonly property bool shown: row.hovered || row.activeFocus || moreButton.activeFocus

        objectName: "noteRowMenu"
        // Not a keyboard stop: the row opens the same menu with the Menu key and Shift+F10.
        activeFocusOnTab: false
        visible: row.hasMenu && !row.selectionMode
        Accessible.ignored: !moreButton.shown
        theme: row.theme
        x: row.width - width - 8
        y: 6
        width: 36
        height: 28
        borderRadius: 6
        hoverColor: row.theme.surfaceSunken
        label: "More options"
        tooltip: "More options"
        opacity: moreButton.shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        onActivated: {
            const corner = row.mapToItem(null, 0, 0)
            row.menuRequested(Qt.rect(corner.x, corner.y, row.width, row.height))
        }

        Text {
            width: moreButton.width
            height: moreButton.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: row.theme.iconText(0xE5D4)
            textFormat: Text.PlainText
            color: row.theme.inkSecondary
            font.family: row.theme.iconFontFamily
            font.pixelSize: 18
        }
    }
}
