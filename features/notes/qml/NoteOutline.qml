pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Notes
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The note's headings beside the editor: the one being read in bold with the accent bar at its
// left, and a click puts the heading on the reading line with the caret at its start.
Flickable {
    id: outline

    required property NotePageModel page
    required property WindowTheme theme
    // The editor's blocks, scrolled by the entries.
    property ListView editor: null
    readonly property BlockEditorView view: outline.page.editor as BlockEditorView

    // The entry last clicked, kept until the note is scrolled away from where the click put it.
    property int clickedEntry: -1
    property real clickedY: 0
    property bool clickSettled: false
    // Where the reader is: a line 110 px down the view (at most halfway).
    readonly property real anchorLine: outline.editor === null ? 0
        : outline.editor.height * (Math.min(0.5, Math.max(0, 110 / Math.max(1, outline.editor.height))) + 0.001)
    readonly property int activeEntry: {
        if (outline.editor === null || outline.page.outlineCount === 0)
            return -1;
        if (outline.clickedEntry >= 0)
            return outline.clickedEntry;
        const atEnd = outline.editor.atYEnd && outline.editor.contentHeight > outline.editor.height;
        const y = outline.editor.contentY + (atEnd ? outline.editor.height - 1 : outline.anchorLine);
        return outline.page.outlineEntryAt(outline.editor.indexAt(outline.editor.width / 2, y));
    }

    // Scrolls the blocks so that the block `key` sits on the anchor line; false when it is not shown.
    function placeOnAnchorLine(key: string): bool {
        const row = outline.view ? outline.view.rowOf(key) : -1;
        if (outline.editor === null || row < 0)
            return false;
        outline.editor.positionViewAtIndex(row, ListView.Beginning);
        outline.editor.contentY = Math.max(outline.editor.originY, outline.editor.contentY - outline.anchorLine + 1);
        return true;
    }

    function jumpTo(index: int, key: string): void {
        if (outline.view === null || outline.view.rowOf(key) < 0)
            return;
        outline.page.jumpToHeading(key);
        outline.placeOnAnchorLine(key);
        outline.clickedEntry = index;
        outline.clickSettled = false;
        settle.restart();
    }

    // Where the jump left the view, once it has settled (a couple of frames).
    Timer {
        id: settle

        interval: 32
        onTriggered: {
            outline.clickedY = outline.editor ? outline.editor.contentY : 0;
            outline.clickSettled = true;
        }
    }

    Accessible.role: Accessible.List
    Accessible.name: outline.page.label("outline")
    contentWidth: width
    contentHeight: entries.implicitHeight + 72 + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Connections {
        target: outline.editor

        function onContentYChanged(): void {
            if (outline.clickedEntry >= 0 && outline.clickSettled
                    && Math.abs(outline.editor.contentY - outline.clickedY) > 1)
                outline.clickedEntry = -1;
        }
    }

    Connections {
        target: outline.page

        function onOutlineChanged(): void {
            outline.clickedEntry = -1;
        }
    }

    Column {
        id: entries

        x: 24
        y: 72
        width: outline.width - 48
        spacing: 2

        Text {
            objectName: "noteOutlineTitle"
            bottomPadding: 6
            text: outline.page.label("outline")
            textFormat: Text.PlainText
            color: outline.theme.inkSecondary
            font: outline.theme.textFont("caption", { weight: Font.Bold })
        }

        Repeater {
            model: outline.page.outline

            delegate: Pressable {
                id: entry

                required property string key
                required property string text
                required property int indent
                required property int index
                readonly property bool active: entry.index === outline.activeEntry

                objectName: "noteOutlineEntry_" + entry.index
                theme: outline.theme
                width: entries.width
                height: entryText.implicitHeight + 8
                borderRadius: 4
                label: entry.text
                onActivated: outline.jumpTo(entry.index, entry.key)

                Rectangle {
                    visible: entry.active
                    width: 2
                    height: entry.height
                    color: outline.theme.accent
                }

                Text {
                    id: entryText

                    x: entry.indent
                    y: 4
                    width: entry.width - x
                    text: entry.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: entry.active || entry.hovered ? outline.theme.accent : outline.theme.inkSecondary
                    font: outline.theme.textFont("bodySmall", { weight: entry.active ? Font.Bold : Font.Medium })
                }
            }
        }
    }
}
