pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Editor.View
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// One note's page: the top bar, then the editor column (comfortable or wide): the title, the details
// line and the note's blocks, with the placeholder over an empty body, the outline where there is
// room, and beside it the note's connections. Ctrl+F opens the find bar above the column,
// Ctrl+Shift+F focus mode. A note that is gone shows the not-found view.
Item {
    id: root

    required property NotePageModel page
    required property WindowTheme theme
    // The note's connections, when the window gives them: beside the editor, out of focus mode and not for a
    // day's note the service does not have yet.
    property Item connections: null
    // The note's attachments section, above the connections in the same column.
    property Item attachments: null
    readonly property bool showsConnections: root.connections !== null && root.page.state === "loaded" && !root.page.focusMode
                                             && !root.page.journalDraft
    // Beside the editor where the page has room for the column and a side column; else under the
    // blocks, scrolling with them.
    readonly property bool connectionsBeside: root.width >= 960
    // A share of the page, kept between a readable minimum and what a side column needs.
    readonly property real connectionsWidth: root.showsConnections && root.connectionsBeside
                                             ? Math.round(Math.max(220, Math.min(320, root.width * 0.28))) : 0
    readonly property real editorAreaWidth: root.width - root.connectionsWidth

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    // Ctrl+F goes to the note page that holds the focus; with the focus in none, to the one that
    // takes it unfocused (the routed page, not the side panel's), so two shown pages never both
    // claim the key.
    property bool takesFindKeyUnfocused: true
    // "here" while the focus is in this page, "other" while it is in another note page, else "".
    readonly property string focusPlace: {
        for (let item = root.Window.activeFocusItem; item; item = item.parent)
            if (item instanceof NotePage)
                return item === root ? "here" : "other";
        return "";
    }

    // The find bar (a Repeater, as its delegate uses this file's ids), at most 720 wide.
    readonly property EditorFindBar findBar: findRepeater.count > 0 ? findRepeater.itemAt(0) as EditorFindBar : null

    // The blocks take both keys themselves; these serve the title and the rest of the page.
    Shortcut {
        sequences: ["Ctrl+F"]
        enabled: root.visible && root.findBar !== null && (root.focusPlace === "here" || (root.focusPlace === "" && root.takesFindKeyUnfocused))
        onActivated: root.page.composition.find.openBar()
    }

    // Ctrl+H: the find bar with its replace row, on a note that can be edited.
    Shortcut {
        sequences: ["Ctrl+H"]
        enabled: root.visible && root.findBar !== null && root.page.composition.find.canReplace
                 && (root.focusPlace === "here" || (root.focusPlace === "" && root.takesFindKeyUnfocused))
        onActivated: root.page.composition.find.openReplace()
    }

    Repeater {
        id: findRepeater

        model: root.page.composition !== null ? 1 : 0

        delegate: EditorFindBar {
            visible: root.page.composition.find.open
            x: Math.max(16, (root.editorAreaWidth - width) / 2)
            y: root.barHeight
            width: Math.min(720, root.editorAreaWidth - 32)
            height: implicitHeight
            find: root.page.composition.find
            theme: root.theme
            // The note takes the keys back.
            onClosed: root.forceActiveFocus()
        }
    }

    // The page's own keys: not the side panel's note, and only while the keys are in this page.
    // The side panel's note has no top bar (no Back, no menu): its title row has its buttons.
    property bool routed: true
    readonly property real barHeight: root.routed ? 52 : 8
    readonly property bool keysHere: root.visible && root.routed && root.focusPlace === "here"

    Shortcut {
        sequences: ["Ctrl+Shift+F"]
        enabled: root.keysHere && root.page.state === "loaded"
        onActivated: root.page.toggleFocusMode()
    }

    // Escape leaves focus mode; outside it the key goes on to the editor and the rest.
    Shortcut {
        sequences: ["Escape"]
        enabled: root.keysHere && root.page.focusMode
        onActivated: root.page.leaveFocusMode()
    }

    Connections {
        target: root.page

        function onFindRequested(): void {
            if (root.findBar !== null)
                root.page.composition.find.openBar();
        }
    }

    // The top bar: Back, and at the right the note's pin, favourite star and connections (on a page
    // 600 wide or more; the menu has them otherwise) and "More options". In focus mode it keeps its
    // height and shows only while the pointer is over it or the keys are in it.
    Item {
        id: topBar

        objectName: "notePageTopBar"
        visible: root.routed
        z: 3
        width: root.width
        height: 52
        readonly property bool wide: root.width >= 600 && root.page.state === "loaded" && !root.page.journalDraft
        readonly property bool keysInside: {
            for (let item = root.Window.activeFocusItem; item; item = item.parent)
                if (item === topBar)
                    return true;
            return false;
        }
        opacity: !root.page.focusMode || barHover.hovered || topBar.keysInside ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: root.theme.reducedMotion ? 0 : 200 }
        }

        HoverHandler {
            id: barHover
        }

        NoteBarButton {
            id: backButton

            objectName: "notePageBack"
            theme: root.theme
            x: 16
            y: 12
            label: root.page.label("back")
            glyph: String.fromCodePoint(0xE5C4)
            onActivated: root.page.leave()
        }

        Row {
            x: root.width - width - 16
            y: 12
            spacing: 4

            NoteBarButton {
                objectName: "notePagePin"
                theme: root.theme
                visible: topBar.wide
                label: root.page.label(root.page.pinned ? "unpin" : "pin")
                glyph: String.fromCodePoint(0xF10D)
                glyphColor: root.page.pinned ? root.theme.accent : root.theme.inkSecondary
                onActivated: root.page.togglePin()
            }

            NoteBarButton {
                objectName: "notePageFavorite"
                theme: root.theme
                visible: topBar.wide
                label: root.page.label(root.page.favorite ? "unfavorite" : "favorite")
                glyph: String.fromCodePoint(root.page.favorite ? 0xE838 : 0xE83A)
                glyphColor: root.page.favorite ? root.theme.celebration : root.theme.inkSecondary
                onActivated: root.page.toggleFavorite()
            }

            // The connections map focused on this note.
            NoteBarButton {
                objectName: "noteViewConnections"
                theme: root.theme
                visible: topBar.wide
                label: root.page.label("graph")
                glyph: String.fromCodePoint(0xE9F4)
                onActivated: root.page.openNoteInConnectionsMap()
            }

            NoteBarButton {
                id: menuButton

                objectName: "notePageMenu"
                theme: root.theme
                // A day's note the service does not have yet has only Back.
                visible: root.page.state === "loaded" && !root.page.journalDraft
                label: root.page.label("menu")
                glyph: String.fromCodePoint(0xE5D3)
                onActivated: {
                    const corner = menuButton.mapToItem(null, 0, 0);
                    root.page.openMenu(Qt.rect(corner.x, corner.y, menuButton.width, menuButton.height), root.width,
                                       root.Window.width);
                }
            }
        }
    }

    // A load that failed: what went wrong and Retry.
    Column {
        objectName: "notePageState"
        visible: root.page.state === "error"
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.state === "error" ? root.page.errorMessage : ""
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }

        Pressable {
            objectName: "notePageRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            width: retryText.implicitWidth + 24
            height: 32
            borderRadius: 8
            hoverColor: root.theme.surfaceSunken
            label: root.page.label("retry")
            onActivated: root.page.retry()

            Text {
                id: retryText

                text: root.page.label("retry")
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
    }

    NoteNotFoundView {
        objectName: "noteNotFound"
        visible: root.page.state === "missing"
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 420)
        page: root.page
        theme: root.theme
    }

    // The editor column: comfortable or wide, centred in what the connections leave, with room for
    // the outline at the right when there is enough.
    readonly property var column: root.page.columnLayout(root.editorAreaWidth, root.Window.width, root.page.pageWide,
                                                         root.page.focusMode)
    readonly property NoteEditorPane pane: paneRepeater.count > 0 ? paneRepeater.itemAt(0) as NoteEditorPane : null

    // The wheel over the empty margins beside the column scrolls the note.
    WheelHandler {
        objectName: "notePageMarginWheel"
        enabled: root.pane !== null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => root.pane.scrollBy(-(event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y))
    }

    // One editor once the note has loaded (a Repeater, as its delegate uses this file's ids).
    Repeater {
        id: paneRepeater

        model: root.page.editor !== null ? 1 : 0

        delegate: NoteEditorPane {
            y: root.barHeight + (root.findBar !== null && root.findBar.visible ? root.findBar.height + 8 : 0)
            width: root.editorAreaWidth
            height: root.height - y
            page: root.page
            theme: root.theme
            padding: root.column.padding
            titleButtons: !root.routed
        }
    }

    // The text field of a block's row (its "blockText"), or null.
    function findBlockText(item: Item): TextEdit {
        if (item.objectName === "blockText")
            return item as TextEdit;
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.findBlockText(item.children[i]);
            if (found !== null)
                return found;
        }
        return null;
    }

    // Opened from an item the note mentions: the mentioning block comes to the anchor line with
    // its text selected.
    Connections {
        target: root.page

        function onBlockJumpRequested(key: string): void {
            if (!outline.placeOnAnchorLine(key))
                return;
            const row = root.pane.blocks.itemAtIndex(outline.view.rowOf(key));
            const edit = row !== null ? root.findBlockText(row) : null;
            if (edit !== null && edit.length > 0) {
                edit.forceActiveFocus();
                edit.select(0, edit.length);
            }
        }
    }

    NoteOutline {
        id: outline

        objectName: "noteOutline"
        visible: root.column.outlineShown && root.pane !== null
        x: root.editorAreaWidth - width
        y: 0
        width: 200
        height: root.height
        page: root.page
        theme: root.theme
        editor: root.pane ? root.pane.blocks : null
    }

    // Focus mode's reminder of the way out, gone after 3 s.
    Rectangle {
        id: focusHint

        objectName: "focusModeHint"
        z: 4
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: hintText.implicitWidth + 24
        height: hintText.implicitHeight + 12
        radius: height / 2
        color: root.theme.surfaceRaised
        border.color: root.theme.border
        opacity: 0
        visible: opacity > 0

        Text {
            id: hintText

            anchors.centerIn: parent
            text: root.page.label("focusHint")
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }

        SequentialAnimation {
            id: hintFade

            PropertyAction { target: focusHint; property: "opacity"; value: 1 }
            PauseAnimation { duration: 3000 }
            NumberAnimation { target: focusHint; property: "opacity"; to: 0; duration: root.theme.reducedMotion ? 0 : 400 }
        }

        Connections {
            target: root.page

            function onChanged(): void {
                if (root.page.focusMode && !hintFade.running && focusHint.opacity === 0 && !focusHint.shownOnce) {
                    focusHint.shownOnce = true;
                    hintFade.restart();
                } else if (!root.page.focusMode) {
                    focusHint.shownOnce = false;
                    hintFade.stop();
                    focusHint.opacity = 0;
                }
            }
        }

        property bool shownOnce: false
    }

    // Focus mode's live word count.
    Text {
        objectName: "focusWordCount"
        visible: root.page.focusMode && root.page.state === "loaded"
        z: 4
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        text: root.page.wordsText
        textFormat: Text.PlainText
        color: root.theme.inkTertiary
        font: root.theme.textFont("caption")
    }

    // In a narrower page the attachments and the connections follow the blocks.
    Column {
        id: below

        objectName: "noteConnectionsBelow"
        readonly property bool shown: root.showsConnections && !root.connectionsBeside && root.pane !== null
        visible: below.shown
        x: root.pane !== null ? root.pane.blocks.gutter : 0
        width: root.pane !== null ? Math.max(0, root.pane.blocks.width - root.pane.blocks.gutter) : 0
        topPadding: 24
        spacing: 16

        Rectangle {
            width: below.width
            height: 1
            color: root.theme.divider
        }

        Item {
            id: attachmentsBelowSlot

            width: below.width
            height: root.attachments && root.attachments.height > 0 ? root.attachments.height : 0
        }

        Item {
            id: connectionsBelowSlot

            width: below.width
            height: root.connections ? root.connections.height : 0
        }
    }

    Binding {
        when: root.pane !== null
        target: root.pane !== null ? root.pane.blocks : null
        property: "footerContent"
        value: below.shown ? below : null
    }

    // The side element: the connections panel, scrolling on its own.
    Flickable {
        id: side

        objectName: "noteConnections"
        visible: root.showsConnections
        x: root.editorAreaWidth
        y: root.barHeight
        width: root.connectionsWidth
        height: root.height - y
        contentWidth: width
        contentHeight: attachmentsSideSlot.height + sideSlot.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            width: 1
            height: side.height
            color: root.theme.divider
        }

        Item {
            id: attachmentsSideSlot

            x: 16
            y: 8
            width: side.width - 32
            height: root.attachments && root.attachments.height > 0 ? root.attachments.height + 16 : 0

            // One binding places it, beside or below, so that a change of place never restores an old one.
            Binding {
                when: root.attachments !== null
                root.attachments.parent: root.connectionsBeside ? attachmentsSideSlot : attachmentsBelowSlot
                root.attachments.width: root.connectionsBeside ? attachmentsSideSlot.width : attachmentsBelowSlot.width
            }
        }

        Item {
            id: sideSlot

            x: 16
            y: attachmentsSideSlot.height
            width: side.width - 32
            height: root.connections ? root.connections.height : 0

            Binding {
                when: root.connections !== null
                root.connections.parent: root.connectionsBeside ? sideSlot : connectionsBelowSlot
                root.connections.width: root.connectionsBeside ? sideSlot.width : connectionsBelowSlot.width
            }
        }
    }
}
