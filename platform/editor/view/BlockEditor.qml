pragma ComponentBehavior: Bound

// The blocks of one document, created as they scroll into view: a TextEdit per text block, kept
// equal to the block by its bridge, indented by depth; other blocks through `otherBlock`.
import QtQuick
import QtQuick.Controls
import Quellory.Platform.Editor

ListView {
    id: root

    required property BlockEditorView editor
    required property font textFont
    required property color textColor
    required property color selectionColor
    property real indent: 24
    // What a screen reader calls a paragraph's text (its content is the value); other blocks are
    // named by their kind ("Heading 1", "To-do, checked").
    property string blockName: "Text"
    // Each block's text is a stop of the window's Tab order, and Tab and Shift+Tab move on from it
    // instead of typing a tab (a short editor among other controls, such as a task's description).
    property bool tabStops: false
    // Before the text of a list item its marker, of a to-do its check box (ticked in `checkColor`),
    // of a quote a bar in `dividerColor`.
    property color dividerColor: Qt.rgba(0, 0, 0, 0.15)
    property color checkColor: "#E2725B"
    // The backgrounds of marked text (find matches) and of the current mark.
    property color highlightColor: Qt.rgba(1, 0.84, 0, 0.43)
    property color currentHighlightColor: Qt.rgba(1, 0.59, 0, 0.67)
    // The colours of a code block's text by role (see BlockTextBridge.codeColors).
    property var codeColors: ({})
    // Room left of the blocks for each block's handle; with `showsHandles` the handle shows while
    // the pointer is over its block or its text has the focus, and a click on it gives
    // blockHandleClicked with the handle's rectangle in window coordinates.
    property real gutter: 0
    property bool showsHandles: false
    property color handleColor: root.textColor
    // Put before the label of a block without text (a task block's task).
    property string labelMark: ""
    // Shown for a block without text or label; it gets the row's `blockType`. Without one such a
    // block is drawn as a thin rule (a divider).
    property Component otherBlock: null
    // Frames drawn around the text of blocks of a type, by type name: each a Component of a BlockFrame.
    // A "table" frame draws its cells itself, so the rows of the blocks inside a table fold away.
    property var blockFrames: ({})
    // A block the editor cannot show (the view's block check refuses it) is a quiet box saying so.
    property color unreadableFill: "#f2f2f2"
    property color unreadableBorder: root.dividerColor
    property color unreadableTextColor: root.textColor
    property font unreadableFont: root.badgeFont
    // A block dragged by its handle (where the editor moves blocks): its key, and the row and half
    // where it would land, shown as a line at that edge.
    property string draggedKey: ""
    property string dropKey: ""
    property bool dropAfter: false
    property color dropColor: root.textColor
    // With `showsLinkCards` a card shows over the link the pointer rests on or that is clicked: its
    // address, "Open link" (openLinkRequested), and where the editor edits, "Edit link"
    // (editLinkRequested, with `editsLinks`) and "Remove link", which unlinks the whole link. Each
    // closes the card first.
    property bool showsLinkCards: false
    property bool opensLinks: false
    property bool editsLinks: false
    property color cardColor: "white"
    property color cardBorderColor: Qt.rgba(0, 0, 0, 0.15)
    property color cardTextColor: root.textColor
    property color cardActionColor: root.textColor
    // The link the card shows: its block, its stretch of the block's text and its address.
    property string cardKey: ""
    property int cardStart: 0
    property int cardLength: 0
    property string cardAddress: ""
    property point cardAt: Qt.point(0, 0)
    // The top of the link's line: the card goes above it where it would not fit below.
    property real cardLineTop: 0
    // The row whose TextEdit takes the focus once it is created (after a split the new row comes later).
    property string pendingFocusKey: ""
    property int pendingFocusPosition: 0
    // With `headingStyles` a heading shows in its level's size and weight with its level's room
    // above and below, for body text of `lineHeightFactor` times its size per line.
    property bool headingStyles: false
    property real lineHeightFactor: 1.5
    // The height of a line of body text in pixels; 0: the font's own.
    property real bodyLineHeight: 0
    // The room above each block, and as much below it, by type name ("unreadable": a block the
    // editor cannot show); a type not listed has a paragraph's, else 3.
    property var blockPadding: ({})
    readonly property real paragraphPadding: root.blockPadding["paragraph"] !== undefined
                                             ? Number(root.blockPadding["paragraph"]) : 3
    // How far down its line a line of body text is drawn: a line taller than the font shares the
    // extra room above and below its letters as the font's ascent and descent share its height, and
    // the markers, boxes and placeholders beside the text follow the letters.
    readonly property real textLineOffset: root.bodyLineHeight > 0 && bodyMetrics.height > 0
                                           ? Math.max(0, root.bodyLineHeight - bodyMetrics.height) * bodyMetrics.ascent
                                             / bodyMetrics.height
                                           : 0
    // Where the letters of an empty first paragraph are drawn (a host's placeholder over it).
    readonly property real emptyTextTop: root.paragraphPadding + root.textLineOffset
    // What an empty text block of a type shows while the editor is editable, by type name, in
    // `placeholderColor`.
    property var blockPlaceholders: ({})
    property color placeholderColor: root.textColor
    property color mutedHeadingColor: root.textColor
    // Where the editor collapses headings, a top-level heading's leading controls take two slots
    // of the gutter: its handle, then its section toggle (`toggleGlyph` in `iconFontFamily`, turned
    // a quarter to the left while collapsed); a collapsed heading tells how much it hides.
    property real controlSlot: 28
    property string iconFontFamily: ""
    property string toggleGlyph: "▾"
    property color toggleColor: root.handleColor
    property color toggleHoverColor: Qt.rgba(0, 0, 0, 0.06)
    property bool reducedMotion: false
    // The caret of the row whose text has the focus, in the content's coordinates and in the view's.
    // The selected lines of the row with the focus, from the top of its first to the bottom of its
    // last (content coordinates; empty for a caret), and the same in the view's coordinates.
    property rect focusedSelection: Qt.rect(0, 0, 0, 0)
    readonly property rect focusedSelectionInView: Qt.rect(root.focusedSelection.x - root.contentX,
                                                           root.focusedSelection.y - root.contentY,
                                                           root.focusedSelection.width, root.focusedSelection.height)
    property rect focusedCaret: Qt.rect(0, 0, 0, 0)
    readonly property rect focusedCaretInView: Qt.rect(root.focusedCaret.x - root.contentX, root.focusedCaret.y - root.contentY,
                                                       root.focusedCaret.width, root.focusedCaret.height)
    property font badgeFont: root.textFont
    property color badgeColor: root.textColor
    // Marks drawn behind whole rows, by row key: {tint, accent}; the tint fills the row and the
    // accent is a bar at its leading edge. Rows without an entry are drawn as they are.
    property var rowMarks: ({})
    // Shown under the blocks (above the bottom margin), scrolling with them; none by default.
    property Item footerContent: null

    footer: root.footerContent !== null ? footerHolder.slot : null
    onFooterItemChanged: {
        const slot = root.footerItem as BlockEditorFooterSlot;
        if (slot === null)
            return;
        slot.width = Qt.binding(() => root.width);
        slot.content = Qt.binding(() => root.footerContent);
    }

    BlockEditorFooter {
        id: footerHolder
    }

    signal blockHandleClicked(string key, rect anchor)

    FontMetrics {
        id: bodyMetrics

        font: root.textFont
    }

    function styledFont(italic: bool, strikeout: bool): font {
        const size = root.textFont.pixelSize > 0 ? { pixelSize: root.textFont.pixelSize } : { pointSize: root.textFont.pointSize };
        return Qt.font(Object.assign({ family: root.textFont.family, weight: root.textFont.weight, italic: italic,
                                       strikeout: strikeout }, size));
    }
    signal editLinkRequested(string key, int start, int length, string address)
    signal openLinkRequested(string address)
    // A right-click in a row's text, at `anchor` in window coordinates.
    signal contextMenuRequested(string key, rect anchor)

    // The pointer (`pointer`, over the row) is over `link` in a row's text, or over none ("").
    function hoverLink(key: string, edit: TextEdit, link: string, pointer: HoverHandler) {
        if (!root.showsLinkCards || !edit || !pointer)
            return;
        if (link === "") {
            cardHide.restart();
            return;
        }
        const at = pointer.point.position;
        root.showLinkCard(key, edit, edit.positionAt(at.x - edit.x, at.y - edit.y));
    }
    // The card of the link at `position` of the row's text (or just before it); false where none is.
    function showLinkCard(key: string, edit: TextEdit, position: int): bool {
        if (!root.showsLinkCards)
            return false;
        let found = root.editor.linkAt(key, position);
        if (found.length !== 3)
            found = root.editor.linkAt(key, position - 1);
        if (found.length !== 3)
            return false;
        const start = Number(found[0]);
        const place = edit.positionToRectangle(start);
        root.cardAt = edit.mapToItem(root, place.x, place.y + place.height);
        root.cardLineTop = edit.mapToItem(root, place.x, place.y).y;
        root.cardKey = key;
        root.cardStart = start;
        root.cardLength = Number(found[1]);
        root.cardAddress = String(found[2]);
        cardHide.stop();
        return true;
    }
    // The text the keys came from into the card (Alt+F10), given them back when the card closes.
    property Item cardReturnTo: null
    // The keys go to the card's shown action `index` (clamped to the first and last).
    function shownCardActions(): list<Item> {
        const shown = [];
        for (const action of [cardOpen, cardEdit, cardRemove]) {
            if (action.visible)
                shown.push(action);
        }
        return shown;
    }
    function focusCardAction(from: Item, index: int) {
        if (from !== null)
            root.cardReturnTo = from;
        const shown = root.shownCardActions();
        if (shown.length > 0)
            shown[Math.max(0, Math.min(index, shown.length - 1))].forceActiveFocus(Qt.TabFocusReason);
    }
    function cardActionIndex(action: Item): int {
        return root.shownCardActions().indexOf(action);
    }
    function leaveCard() {
        const back = root.cardReturnTo;
        root.cardReturnTo = null;
        if (back !== null)
            back.forceActiveFocus();
    }
    // A card action: the card closes, then the action runs on the link it showed.
    function runCardAction(action: string) {
        const key = root.cardKey;
        const start = root.cardStart;
        const length = root.cardLength;
        const address = root.cardAddress;
        root.cardKey = "";
        root.leaveCard();
        if (action === "open")
            root.openLinkRequested(address);
        else if (action === "edit")
            root.editLinkRequested(key, start, length, address);
        else if (action === "remove")
            root.editor.removeLink(key, start, length);
    }
    onContentYChanged: root.cardKey = ""

    // The pointer of a block drag at `y` (content coordinates): the half of the row under it, where
    // a drop there would move the block.
    function pointBlockDropAt(y: real) {
        const index = root.indexAt(0, y);
        const item = index >= 0 ? root.itemAtIndex(index) : null;
        const key = root.editor.keyAt(index);
        const after = item !== null && y > item.y + item.height / 2;
        const moves = item !== null && root.editor.canDropBlock(root.draggedKey, key, after);
        root.dropKey = moves ? key : "";
        root.dropAfter = after;
    }
    function endBlockDrag(drop: bool) {
        if (drop && root.dropKey !== "") {
            // After the handler: the move rebuilds the rows, the handle's own among them.
            dropLater.dragged = root.draggedKey;
            dropLater.target = root.dropKey;
            dropLater.after = root.dropAfter;
            dropLater.start();
        }
        root.draggedKey = "";
        root.dropKey = "";
    }

    model: editor.blocks
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Connections {
        target: root.editor
        function onFocusRequested(key: string, position: int) {
            // The position first: a row that is already there takes the focus as the key changes.
            root.pendingFocusPosition = position;
            root.pendingFocusKey = key;
            const row = root.editor.rowOf(key);
            if (row >= 0)
                root.positionViewAtIndex(row, ListView.Contain);
        }
        function onRevealRequested(key: string) {
            const row = root.editor.rowOf(key);
            if (row >= 0)
                root.positionViewAtIndex(row, ListView.Contain);
        }
        // A row laid out already is glided to; one that is not is jumped to.
        function onGlideRequested(key: string) {
            const row = root.editor.rowOf(key);
            if (row < 0)
                return;
            glide.stop();
            const item = root.itemAtIndex(row);
            if (item === null || root.reducedMotion) {
                root.positionViewAtIndex(row, ListView.Contain);
                return;
            }
            let to = root.contentY;
            if (item.y < root.contentY)
                to = item.y;
            else if (item.y + item.height > root.contentY + root.height)
                to = Math.min(item.y, item.y + item.height - root.height);
            const top = root.originY - root.topMargin;
            const bottom = Math.max(top, root.originY + root.contentHeight + root.bottomMargin - root.height);
            glide.to = Math.max(top, Math.min(to, bottom));
            glide.start();
        }
    }

    NumberAnimation {
        id: glide

        target: root
        property: "contentY"
        duration: 300
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    }

    delegate: Item {
        id: row

        required property string key
        required property string blockType
        required property int depth
        required property bool isText
        required property string label
        required property string marker
        required property bool checked
        required property bool collapsed
        required property bool inToggle
        required property bool unreadable
        required property string readerName

        readonly property bool isTodo: row.blockType === "todo_list"
        readonly property bool isQuote: row.blockType === "quote"
        readonly property bool isToggle: row.blockType === "toggle_list"
        // Room before the text for the marker, the check box or the bar.
        readonly property real leading: !row.isText || row.frameItem ? 0
                                        : row.isTodo ? 34 : row.isToggle ? 28 : row.isQuote ? 20 : row.marker.length > 0 ? 24 : 0
        readonly property real textX: root.gutter + row.depth * root.indent + row.leading
        // A quote is italic, a ticked to-do struck through.
        readonly property font bodyFont: row.isQuote || (row.isTodo && row.checked)
                                         ? root.styledFont(row.isQuote, row.isTodo && row.checked) : root.textFont

        // Heading collapse and heading looks, read again whenever what is hidden changes.
        readonly property bool folded: root.editor?.collapseRevision >= 0 && (root.editor?.blockHidden(row.key)
                                       || (root.blockFrames["table"] !== undefined && root.editor?.insideTable(row.key)))
        readonly property bool showsToggle: root.editor?.collapseRevision >= 0 && !root.editor?.readOnly
                                            && root.editor?.sectionToggleShown(row.key)
        // Only a top-level heading's controls move down to its first line.
        readonly property bool controlsOnHeadingLine: row.showsToggle && row.styledHeading
        readonly property var look: root.headingStyles && row.blockType === "heading"
                                    ? (root.editor?.headingLook(row.key, root.textFont.pixelSize, root.lineHeightFactor) ?? ({})) : ({})
        readonly property bool styledHeading: row.look.level !== undefined
        // The frame registered for the block's type, once loaded.
        readonly property BlockFrame frameItem: frameLoader.item as BlockFrame
        // The room above the block's content, and as much below it.
        readonly property string roomType: row.unreadable ? "unreadable" : row.blockType
        readonly property real pad: root.blockPadding[row.roomType] !== undefined
                                    ? Number(root.blockPadding[row.roomType]) : root.paragraphPadding

        width: ListView.view.width
        height: 2 * row.pad + (unreadable ? unreadableBox.height : frameItem ? frameItem.height
                                              : isText ? Math.max(edit.implicitHeight, isTodo ? 28 : 0)
                                              : labelText.visible ? labelText.implicitHeight : 1)

        function takePendingFocus() {
            // A folded row's text is not shown (a table's cell draws it in its frame).
            if (root.pendingFocusKey !== row.key || !row.isText || row.folded)
                return;
            root.pendingFocusKey = "";
            root.editor.takeFocusRequest(row.key);
            edit.forceActiveFocus();
            edit.cursorPosition = Math.min(root.pendingFocusPosition, edit.length);
            caretPlaced.restart();
        }
        // Every row hears of every caret move: a row outside a selection of several blocks asks
        // for nothing.
        function showSelection() {
            const part = root.editor.crossBlockSelection ? root.editor.selectionIn(row.key) : [];
            if (part.length === 2)
                edit.select(part[0], part[1]);
            else if (!edit.activeFocus && edit.selectionStart !== edit.selectionEnd)
                edit.deselect();
        }
        function onFirstLine(): bool {
            return edit.cursorRectangle.y < edit.cursorRectangle.height / 2;
        }
        function onLastLine(): bool {
            return edit.cursorRectangle.y + edit.cursorRectangle.height * 1.5 > edit.contentHeight;
        }

        // The top of a control of `size` centred on the block's first line of text (the first 24
        // pixels of a block of another kind).
        function firstLineY(size: real): real {
            const line = row.isText && !row.frameItem && root.bodyLineHeight > 0 ? root.bodyLineHeight
                                                                                 : Math.min(row.height - 2 * row.pad, 24);
            return Math.max(0, row.pad + (line - size) / 2);
        }
        // The left edge of a leading-control slot: slot 2 is the last of the gutter, slot 1 the one before.
        function slotX(slot: int): real {
            return row.depth * root.indent + root.gutter - (3 - slot) * root.controlSlot;
        }
        // A heading's controls sit centred on its first line, below the room above it.
        function headingControlsY(size: real): real {
            return row.pad + Number(row.look.controlsOffset) + (root.controlSlot - size) / 2;
        }

        Component.onCompleted: takePendingFocus()
        // The list hands the focus to the row itself (its current row, after rows before it went or
        // came): it goes on to the row's text, where the caret is.
        onActiveFocusChanged: if (row.activeFocus && (caretPlaced.running || edit.visible)) edit.forceActiveFocus()

        // Runs for the rest of this turn once the caret was placed in the row: the list may still
        // hand the focus to the row itself (its current row, made again when the first block is
        // replaced), and it goes back to the text.
        Timer {
            id: caretPlaced

            interval: 0
        }

        // A block of a collapsed section is a row of no height; it stays in the document.
        states: [
            State {
                name: "folded"
                when: row.folded
                PropertyChanges {
                    target: row
                    height: 0
                    visible: false
                }
            },
            State {
                name: "heading"
                when: row.styledHeading
                PropertyChanges {
                    target: row
                    height: edit.implicitHeight + 2 * row.pad + Number(row.look.topPadding) + Number(row.look.bottomPadding)
                }
                PropertyChanges {
                    target: edit
                    y: row.pad + Number(row.look.topPadding)
                    color: row.look.muted ? root.mutedHeadingColor : root.textColor
                    font: Qt.font({ family: root.textFont.family, pixelSize: Number(row.look.fontSize), weight: Font.Bold,
                                    letterSpacing: Number(row.look.letterSpacing) })
                }
            }
        ]

        HoverHandler {
            id: hover
        }

        Rectangle {
            objectName: "blockRowMark"
            readonly property var mark: root.rowMarks[row.key]
            readonly property string markKey: row.key
            visible: mark !== undefined
            z: -1
            x: root.gutter + row.depth * root.indent - 8
            width: row.width - x
            height: row.height
            color: mark !== undefined ? mark.tint : "transparent"

            Rectangle {
                width: 3
                height: parent.height
                color: parent.mark !== undefined ? parent.mark.accent : "transparent"
            }
        }

        MouseArea {
            id: handle

            objectName: "blockHandle"
            readonly property string blockKey: row.key
            // A drag keeps its handle, wherever the pointer goes.
            visible: root.showsHandles && !root.editor?.readOnly
                     && (hover.hovered || edit.activeFocus || root.draggedKey === row.key)
            x: row.showsToggle ? row.slotX(1) + (root.controlSlot - width) / 2
                               : row.depth * root.indent + Math.max(0, root.gutter - root.controlSlot)
                                 + (Math.min(root.gutter, root.controlSlot) - width) / 2
            y: row.controlsOnHeadingLine ? row.headingControlsY(height) : row.firstLineY(height)
            width: 24
            height: 24
            cursorShape: root.draggedKey === row.key ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            hoverEnabled: true
            preventStealing: true
            property bool dragged: false
            property real pressY: 0
            Accessible.role: Accessible.Button
            Accessible.name: "Block actions"
            ToolTip.visible: containsMouse
            ToolTip.delay: 600
            ToolTip.text: "Click for actions, drag to move"
            onPressed: mouse => {
                handle.dragged = false;
                handle.pressY = mouse.y;
            }
            onPositionChanged: mouse => {
                if (!handle.pressed || !root.editor.movesBlocks
                        || (!handle.dragged && Math.abs(mouse.y - handle.pressY) < 6))
                    return;
                handle.dragged = true;
                root.draggedKey = row.key;
                root.pointBlockDropAt(handle.mapToItem(root.contentItem, mouse.x, mouse.y).y);
            }
            onReleased: if (handle.dragged) root.endBlockDrag(true)
            onCanceled: root.endBlockDrag(false)
            onClicked: {
                if (handle.dragged)
                    return;
                const corner = handle.mapToItem(null, 0, 0);
                root.blockHandleClicked(row.key, Qt.rect(corner.x, corner.y, handle.width, handle.height));
            }

            // A grip of two columns of three dots.
            Grid {
                anchors.centerIn: parent
                columns: 2
                spacing: 3
                opacity: handle.containsMouse ? 0.9 : 0.5

                Repeater {
                    model: 6

                    Rectangle {
                        width: 3
                        height: 3
                        radius: 1.5
                        color: root.handleColor
                    }
                }
            }
        }

        // The section toggle of a top-level heading: shown while the pointer is over the block or
        // while the heading is collapsed.
        MouseArea {
            id: sectionToggle

            objectName: "sectionToggle"
            readonly property bool collapsed: root.editor?.collapseRevision >= 0 && root.editor?.sectionCollapsed(row.key)
            visible: row.showsToggle && (hover.hovered || sectionToggle.collapsed)
            x: row.slotX(2)
            y: row.controlsOnHeadingLine ? row.headingControlsY(height) : row.firstLineY(height)
            width: root.controlSlot
            height: root.controlSlot
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            Accessible.role: Accessible.Button
            Accessible.name: sectionToggle.collapsed ? "Expand section" : "Collapse section"
            ToolTip.visible: containsMouse
            ToolTip.delay: 600
            ToolTip.text: sectionToggle.Accessible.name
            onClicked: root.editor.toggleSection(row.key)

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: sectionToggle.containsMouse ? root.toggleHoverColor : "transparent"
            }
            Text {
                anchors.centerIn: parent
                text: root.toggleGlyph
                textFormat: Text.PlainText
                font.family: root.iconFontFamily
                font.pixelSize: 18
                color: root.toggleColor
                rotation: sectionToggle.collapsed ? -90 : 0

                Behavior on rotation {
                    NumberAnimation {
                        duration: root.reducedMotion ? 0 : 160
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
                    }
                }
            }
        }

        Connections {
            target: root
            function onPendingFocusKeyChanged() {
                row.takePendingFocus();
            }
        }
        Connections {
            target: root.editor
            function onSelectionChanged() {
                row.showSelection();
            }
        }

        // The frame registered for the block's type (a card, a picture), below the text so the text
        // takes the clicks on it.
        Loader {
            id: frameLoader

            active: !row.unreadable && root.blockFrames[row.blockType] !== undefined
            x: root.gutter + row.depth * root.indent
            y: row.pad
            width: parent.width - x
            sourceComponent: active ? root.blockFrames[row.blockType] : null
            onLoaded: {
                const frame = frameLoader.item as BlockFrame;
                frame.blockKey = row.key;
                frame.blockText = Qt.binding(() => edit.text);
                frame.textHeight = Qt.binding(() => edit.implicitHeight);
                frame.bodyFont = Qt.binding(() => root.textFont);
            }
        }

        TextEdit {
            id: edit

            objectName: "blockText"
            visible: row.isText && !row.unreadable && !(row.frameItem && row.frameItem.hidesText)
            Accessible.role: Accessible.EditableText
            Accessible.name: row.readerName.length > 0 ? row.readerName : root.blockName
            Accessible.multiLine: true
            activeFocusOnTab: root.tabStops && edit.visible
            x: row.textX + (row.frameItem ? row.frameItem.textLeft : 0)
            y: row.pad + (row.frameItem ? row.frameItem.textTop : 0)
            width: parent.width - x - (row.frameItem ? row.frameItem.textRight : 0)
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: row.frameItem ? row.frameItem.textFont : row.bodyFont
            color: row.frameItem ? row.frameItem.textColor : root.textColor
            opacity: row.isQuote ? 0.85 : row.isTodo && row.checked ? 0.5 : 1
            selectionColor: root.selectionColor
            // Selected letters keep their colour over the light fill.
            selectedTextColor: edit.color
            selectByMouse: true
            persistentSelection: true
            readOnly: root.editor?.readOnly || (row.frameItem !== null && row.frameItem.hidesText)

            BlockTextBridge {
                id: bridge

                view: root.editor
                blockKey: row.key
                document: edit.textDocument
                textItem: edit
                highlightColor: root.highlightColor
                currentHighlightColor: root.currentHighlightColor
                codeColors: root.codeColors
                chipInk: edit.color
                lineHeight: row.styledHeading || row.frameItem ? 0 : root.bodyLineHeight
            }

            function markSelection() {
                if (!edit.activeFocus)
                    return;
                if (edit.selectionStart === edit.selectionEnd) {
                    root.focusedSelection = Qt.rect(0, 0, 0, 0);
                    return;
                }
                const first = edit.mapToItem(root.contentItem, edit.positionToRectangle(edit.selectionStart));
                const last = edit.mapToItem(root.contentItem, edit.positionToRectangle(edit.selectionEnd));
                root.focusedSelection = Qt.rect(first.x, first.y, Math.max(1, last.x - first.x),
                                                last.y + last.height - first.y);
            }
            onSelectionStartChanged: {
                if (activeFocus)
                    root.editor.setBlockSelection(row.key, selectionStart, selectionEnd);
                edit.markSelection();
            }
            onSelectionEndChanged: {
                if (activeFocus)
                    root.editor.setBlockSelection(row.key, selectionStart, selectionEnd);
                edit.markSelection();
            }
            onCursorPositionChanged: {
                if (!activeFocus || selectionStart !== selectionEnd)
                    return;
                root.editor.setBlockSelection(row.key, cursorPosition, cursorPosition);
                // The caret in a link shows its card, as the pointer does; Alt+F10 then reaches it.
                if (!root.showLinkCard(row.key, edit, cursorPosition) && root.cardKey === row.key && !cardHover.hovered)
                    root.cardKey = "";
            }
            onPreeditTextChanged: root.editor.setComposing(preeditText.length > 0)
            onCursorRectangleChanged: if (activeFocus) root.focusedCaret = edit.mapToItem(root.contentItem, edit.cursorRectangle)
            onActiveFocusChanged: if (activeFocus) root.focusedCaret = edit.mapToItem(root.contentItem, edit.cursorRectangle)
            // Once the hover event has reached the row's pointer too.
            onLinkHovered: link => {
                hoverLater.key = row.key;
                hoverLater.edit = edit;
                hoverLater.link = link;
                hoverLater.pointer = hover;
                hoverLater.start();
            }

            TapHandler {
                objectName: "blockContextTap"
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => {
                    root.editor.placeCaretForMenu(row.key, edit.positionAt(eventPoint.position.x, eventPoint.position.y));
                    const at = edit.mapToItem(null, eventPoint.position.x, eventPoint.position.y);
                    root.contextMenuRequested(row.key, Qt.rect(at.x, at.y, 1, 1));
                }
            }
            // A click on a mention or tag chip opens what it names; the click still places the caret.
            TapHandler {
                objectName: "embedTap"
                onTapped: eventPoint => {
                    const at = bridge.embedAt(eventPoint.position.x, eventPoint.position.y);
                    if (at >= 0)
                        root.editor.tapEmbed(row.key, at);
                    else
                        root.showLinkCard(row.key, edit, edit.positionAt(eventPoint.position.x, eventPoint.position.y));
                }
            }

            Keys.onPressed: event => {
                if (root.tabStops && (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                        && (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0) {
                    const forward = event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier) === 0;
                    const next = edit.nextItemInFocusChain(forward);
                    if (next !== null && next !== edit)
                        next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                    event.accepted = true;
                    return;
                }
                if (event.key === Qt.Key_F10 && (event.modifiers & Qt.AltModifier) && edit.selectedText.length === 0
                        && root.cardKey === row.key) {
                    root.focusCardAction(edit, 0);
                    event.accepted = true;
                    return;
                }
                event.accepted = root.editor.handleKey(row.key, event.key, event.modifiers, event.text, event.isAutoRepeat,
                                                       edit.cursorPosition, edit.selectedText.length > 0,
                                                       row.onFirstLine(), row.onLastLine());
            }
        }

        Text {
            objectName: "blockPlaceholder"
            visible: row.isText && !row.unreadable && !row.frameItem && !root.editor?.readOnly && edit.length === 0
                     && root.blockPlaceholders[row.blockType] !== undefined
            x: edit.x
            y: edit.y + root.textLineOffset
            width: edit.width
            text: root.blockPlaceholders[row.blockType] ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: edit.font
            color: root.placeholderColor
        }
        Text {
            objectName: "listMarker"
            visible: row.leading > 0 && row.marker.length > 0
            x: row.textX - row.leading
            y: edit.y + root.textLineOffset
            width: row.leading - 6
            text: row.marker
            textFormat: Text.PlainText
            // Numbers line up on their dots, bullets sit in the middle of the room.
            horizontalAlignment: row.blockType === "numbered_list" ? Text.AlignRight : Text.AlignHCenter
            font: root.textFont
            color: root.textColor
        }
        Rectangle {
            objectName: "quoteBar"
            visible: row.leading > 0 && row.isQuote
            x: row.textX - row.leading
            y: edit.y
            width: 4
            height: edit.height
            radius: 2
            color: root.dividerColor
        }
        MouseArea {
            id: todoBox

            objectName: "todoCheckBox"
            visible: row.leading > 0 && row.isTodo
            enabled: !root.editor?.readOnly
            x: row.textX - row.leading
            y: edit.y + root.textLineOffset + (bodyMetrics.height - height) / 2
            width: 28
            height: 28
            cursorShape: todoBox.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: row.checked
            Accessible.name: edit.length === 0 ? "To-do" : edit.text
            onClicked: root.editor.toggleChecked(row.key)

            Rectangle {
                anchors.centerIn: parent
                width: 20
                height: 20
                radius: 4
                border.width: 1.5
                border.color: row.checked ? root.checkColor : root.dividerColor
                color: row.checked ? root.checkColor : "transparent"

                Behavior on color {
                    ColorAnimation {
                        duration: root.reducedMotion ? 0 : 200
                    }
                }
                Behavior on border.color {
                    ColorAnimation {
                        duration: root.reducedMotion ? 0 : 200
                    }
                }
                Text {
                    anchors.centerIn: parent
                    visible: row.checked
                    text: "✓"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.bold: true
                    color: "white"
                }
            }
        }

        // A toggle list's arrow: pointing down while open, right while collapsed.
        MouseArea {
            id: toggleArrow

            objectName: "toggleArrow"
            visible: row.leading > 0 && row.isToggle
            x: row.textX - row.leading
            y: edit.y + root.textLineOffset
            width: 28
            height: Math.max(22, bodyMetrics.height)
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            Accessible.role: Accessible.Button
            Accessible.name: row.collapsed ? "Expand" : "Collapse"
            Accessible.description: row.collapsed ? "Collapsed" : "Expanded"
            onClicked: root.editor.flipToggle(row.key)

            Rectangle {
                y: (bodyMetrics.height - 22) / 2
                width: 22
                height: 22
                radius: 6
                color: toggleArrow.containsMouse ? root.toggleHoverColor : "transparent"

                Behavior on color {
                    ColorAnimation {
                        duration: root.reducedMotion ? 0 : 160
                    }
                }
                Text {
                    anchors.centerIn: parent
                    text: "▾"
                    textFormat: Text.PlainText
                    font.pointSize: 11
                    color: root.toggleColor
                    rotation: row.collapsed ? -90 : 0

                    Behavior on rotation {
                        NumberAnimation {
                            duration: root.reducedMotion ? 0 : 160
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
                        }
                    }
                }
            }
        }
        // The rail beside the blocks inside an open toggle list.
        Rectangle {
            objectName: "toggleRail"
            visible: row.inToggle
            x: root.gutter + (row.depth - 1) * root.indent + 10.5
            width: 1
            height: row.height
            color: root.dividerColor
        }

        // How many blocks a collapsed heading hides, just after the end of its text.
        Text {
            objectName: "hiddenSectionBadge"

            readonly property rect textEnd: edit.length >= 0 && edit.contentHeight > 0
                                            ? edit.positionToRectangle(edit.length) : Qt.rect(0, 0, 0, 0)

            visible: text.length > 0
            x: edit.x + textEnd.x + 8
            y: edit.y + textEnd.y + (textEnd.height - height) / 2
            text: root.editor?.collapseRevision >= 0 ? root.editor?.hiddenSectionBadge(row.key) : ""
            textFormat: Text.PlainText
            font: root.badgeFont
            color: root.badgeColor
        }

        // Where the dragged block would land: a line at this row's top or bottom edge.
        Rectangle {
            objectName: "blockDropLine"
            visible: root.dropKey === row.key
            x: root.gutter + row.depth * root.indent
            y: root.dropAfter ? row.height - 1 : -1
            width: row.width - x
            height: 2
            radius: 1
            color: root.dropColor
        }

        // The box of a block the editor cannot show; the block stays in the document as it was read.
        Rectangle {
            id: unreadableBox

            objectName: "unreadableBlock"
            visible: row.unreadable
            x: root.gutter + row.depth * root.indent
            y: row.pad
            width: parent.width - x
            height: unreadableText.implicitHeight + 16
            radius: 8
            color: root.unreadableFill
            border.width: 1
            border.color: root.unreadableBorder

            Text {
                id: unreadableText

                x: 12
                y: 8
                width: parent.width - 24
                text: "This block couldn't be shown."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: root.unreadableTextColor
                font: root.unreadableFont
            }
        }

        // A block without text that names something (a task block's task) shows the name.
        Text {
            id: labelText

            objectName: "blockLabel"
            visible: !row.isText && !row.unreadable && !row.frameItem && row.label.length > 0
            x: root.gutter + row.depth * root.indent
            y: row.pad
            width: parent.width - x
            text: root.labelMark + row.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.textFont
            color: root.textColor
        }

        Loader {
            active: !row.isText && !row.unreadable && !labelText.visible && !row.frameItem && root.otherBlock !== null
            x: root.gutter + row.depth * root.indent
            y: row.pad
            width: parent.width - x
            sourceComponent: root.otherBlock
            property string blockType: row.blockType
        }
        Rectangle {
            objectName: "blockRule"
            visible: !row.isText && !row.unreadable && !labelText.visible && !row.frameItem && root.otherBlock === null
            x: root.gutter + row.depth * root.indent
            y: row.pad
            width: parent.width - x
            height: 1
            color: root.dividerColor
        }
    }

    // Run once the event being handled has been delivered everywhere.
    Timer {
        id: dropLater

        property string dragged
        property string target
        property bool after

        interval: 0
        onTriggered: root.editor.dropBlock(dropLater.dragged, dropLater.target, dropLater.after)
    }
    Timer {
        id: hoverLater

        property string key
        property TextEdit edit
        property string link
        property HoverHandler pointer

        interval: 0
        onTriggered: root.hoverLink(hoverLater.key, hoverLater.edit, hoverLater.link, hoverLater.pointer)
    }

    Timer {
        id: cardHide

        interval: 300
        onTriggered: if (!cardHover.hovered && root.cardReturnTo === null) root.cardKey = ""
    }

    Rectangle {
        id: linkCard

        objectName: "linkCard"
        parent: root
        z: 2
        visible: root.cardKey !== ""
        x: Math.max(0, Math.min(root.cardAt.x, root.width - linkCard.width - 4))
        // 4 below the link's line, or 4 above it where the blocks end too soon below.
        y: root.cardAt.y + 4 + linkCard.height <= root.height ? root.cardAt.y + 4
                                                              : Math.max(0, root.cardLineTop - linkCard.height - 4)
        width: Math.min(cardRow.implicitWidth + 20, root.width)
        height: cardRow.implicitHeight + 12
        radius: 8
        color: root.cardColor
        border.color: root.cardBorderColor

        HoverHandler {
            id: cardHover

            onHoveredChanged: if (!cardHover.hovered) cardHide.restart()
        }

        Row {
            id: cardRow

            x: 10
            y: 6
            spacing: 14

            Text {
                objectName: "linkCardAddress"
                width: Math.min(implicitWidth, 280)
                anchors.verticalCenter: parent.verticalCenter
                text: root.cardAddress
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: root.cardTextColor
                font.family: root.textFont.family
                font.pixelSize: Math.round(root.textFont.pixelSize > 0 ? root.textFont.pixelSize * 0.85 : 12)
            }
            Rectangle {
                width: 1
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                color: root.cardBorderColor
            }
            LinkCardAction {
                id: cardOpen

                objectName: "linkCardOpen"
                visible: root.opensLinks
                text: "Open link"
                action: "open"
            }
            LinkCardAction {
                id: cardEdit

                objectName: "linkCardEdit"
                visible: root.editsLinks && !root.editor?.readOnly
                text: "Edit link"
                action: "edit"
            }
            LinkCardAction {
                id: cardRemove

                objectName: "linkCardRemove"
                visible: !root.editor?.readOnly
                text: "Remove link"
                action: "remove"
            }
        }
    }

    component LinkCardAction: Text {
        id: cardAction

        required property string action

        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        color: root.cardActionColor
        font.family: root.textFont.family
        font.pixelSize: Math.round(root.textFont.pixelSize > 0 ? root.textFont.pixelSize * 0.85 : 12)
        font.weight: Font.DemiBold
        font.underline: cardAction.activeFocus
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: cardAction.text
        Accessible.onPressAction: root.runCardAction(cardAction.action)
        Keys.onSpacePressed: root.runCardAction(cardAction.action)
        Keys.onReturnPressed: root.runCardAction(cardAction.action)
        Keys.onEnterPressed: root.runCardAction(cardAction.action)
        Keys.onLeftPressed: root.focusCardAction(null, root.cardActionIndex(cardAction) - 1)
        Keys.onRightPressed: root.focusCardAction(null, root.cardActionIndex(cardAction) + 1)
        Keys.onEscapePressed: {
            root.cardKey = "";
            root.leaveCard();
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.runCardAction(cardAction.action)
        }
    }
}
