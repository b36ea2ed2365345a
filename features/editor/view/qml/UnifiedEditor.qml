pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Editor.View
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// The editor of notes, the daily note, the scratch pad and task descriptions: the blocks in the
// window's text style, with the "@" and "[[" menu at the caret of the block the trigger was typed
// in. A "full" editor has a page to itself (its host adds the block handles, the link cards and the
// slash menu) and a scrollbar that estimates the whole note; a "compact" one is a field among
// other controls, each block a Tab stop. Both float the formatting bar over selected text, take
// dropped pictures (the drop highlighted) and show "Uploading image…" while a picture uploads.
BlockEditor {
    id: root

    required property UnifiedEditorModel composition
    required property WindowTheme theme
    // What lies behind the blocks: a compact editor's fades blend into it.
    property color fadeColor: root.theme.background

    editor: root.composition.view
    tabStops: root.composition.compact
    headingStyles: true
    mutedHeadingColor: root.theme.inkSecondary
    iconFontFamily: root.theme.iconFontFamily
    toggleGlyph: root.theme.iconText(0xE353)
    toggleColor: root.theme.inkMuted
    toggleHoverColor: root.theme.subtleTint
    reducedMotion: root.theme.reducedMotion
    badgeFont: root.theme.textFont("caption", { weight: Font.Medium })
    badgeColor: root.theme.inkTertiary
    // The body text of the variant: its size, letter spacing and line height; headings in their
    // level's size in either variant.
    textFont: root.theme.textFont("bodyLarge", { pixelSize: root.composition.textSize,
                                                 letterSpacing: root.composition.letterSpacing })
    lineHeightFactor: root.composition.lineHeight
    bodyLineHeight: root.composition.textSize * root.composition.lineHeight
    // The room around each block, from the variant's paragraph spacing.
    blockPadding: root.composition.blockPadding
    blockPlaceholders: root.composition.blockPlaceholders
    placeholderColor: root.theme.inkMuted
    codeColors: root.composition.codeColors(root.theme.dark)
    textColor: root.theme.ink
    selectionColor: root.theme.textSelection
    dividerColor: root.theme.divider
    unreadableFill: root.theme.surfaceSunken
    unreadableBorder: root.theme.divider
    unreadableTextColor: root.theme.inkSecondary
    unreadableFont: root.theme.textFont("caption")

    // A card over the link under the pointer: its address, "Open link" where links open here, and
    // "Remove link" in an editable editor.
    showsLinkCards: true
    opensLinks: root.composition.opensLinks
    cardColor: root.theme.surfaceRaised
    cardBorderColor: root.theme.border
    cardTextColor: root.theme.inkSecondary
    cardActionColor: root.theme.accent
    onOpenLinkRequested: address => root.composition.openLink(address)

    // The right-click menu of the blocks (Cut, Copy, Paste), where the host gives one; the Menu key
    // and Shift+F10 open it below the caret.
    onContextMenuRequested: (key, anchor) => root.composition.openContextMenu(anchor)
    Connections {
        target: root.composition

        function onContextMenuKeyPressed() {
            const caret = root.focusedCaretInView;
            const at = root.mapToItem(null, caret.x, caret.y + caret.height);
            root.composition.openContextMenu(Qt.rect(at.x, at.y, 1, 1));
        }
    }

    // The rows on screen, in pixels from the viewport's top, for the scroll estimate.
    function rowsOnScreen(): var {
        const rows = [];
        const first = Math.max(0, root.indexAt(root.width / 2, root.contentY));
        for (let index = first; index < root.count; ++index) {
            const item = root.itemAtIndex(index);
            if (!item)
                break;
            const top = item.y - root.contentY;
            if (top >= root.height)
                break;
            rows.push({ index: index, top: top, bottom: top + item.height });
        }
        return rows;
    }
    function updateScroll(): void {
        if (root.height <= 0)
            return;
        const rows = root.rowsOnScreen();
        if (root.composition.compact)
            root.composition.setVisibleRows(rows.length > 0 ? rows[0].index : -1,
                                            rows.length > 0 ? rows[rows.length - 1].index : -1, root.count);
        else
            scroll.update(rows, root.height, root.width);
    }
    // Brings the row to `alignment` of the viewport's height below its top, within the content.
    function jumpTo(index: int, alignment: real): void {
        root.positionViewAtIndex(index, ListView.Beginning);
        const item = root.itemAtIndex(index);
        if (!item)
            return;
        const top = root.originY - root.topMargin;
        const bottom = Math.max(top, root.originY + root.contentHeight + root.bottomMargin - root.height);
        root.contentY = Math.max(top, Math.min(item.y - alignment * root.height, bottom));
    }
    // Once the list has laid out what moved.
    Timer {
        id: scrollUpdate

        interval: 0
        onTriggered: root.updateScroll()
    }
    onContentYChanged: scrollUpdate.restart()
    onHeightChanged: scrollUpdate.restart()
    onWidthChanged: scrollUpdate.restart()
    onCountChanged: scrollUpdate.restart()
    onContentHeightChanged: scrollUpdate.restart()

    EditorScrollbar {
        id: scroll

        editor: root.composition.compact ? null : root.composition.view
    }

    // A full editor's scrollbar: the thumb's place and length come from the estimate of every
    // block's height (the list measures only the blocks near the screen); dragging it jumps there, a
    // press on the track pages towards the pointer. It fades in while the thumb moves, the pointer
    // is over it or it is dragged, and out 600 ms after the last of these.
    Item {
        id: scrollbar

        readonly property bool held: hover.hovered || scroll.dragging
        property bool shown: false

        function show(): void {
            scrollbar.shown = true;
            hideTimer.restart();
        }

        objectName: "editorScrollbar"
        parent: root
        visible: !root.composition.compact && scroll.active
        z: 3
        x: root.width - width
        width: 12
        height: root.height
        opacity: scrollbar.shown || scrollbar.held ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: root.theme.reducedMotion ? 0 : 300
            }
        }
        onHeldChanged: if (!scrollbar.held) hideTimer.restart()

        Connections {
            target: scroll

            function onMoved(): void {
                scrollbar.show();
            }
        }
        Timer {
            id: hideTimer

            interval: 600
            onTriggered: scrollbar.shown = scrollbar.held
        }
        HoverHandler {
            id: hover

            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        }
        NumberAnimation {
            id: page

            target: root
            property: "contentY"
            duration: root.theme.reducedMotion ? 0 : 100
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
        // The track away from the thumb (the thumb's own recognizer lies over it).
        MouseArea {
            objectName: "editorScrollTrack"
            anchors.fill: parent
            preventStealing: true
            onPressed: event => {
                const top = root.originY - root.topMargin;
                const bottom = Math.max(top, root.originY + root.contentHeight + root.bottomMargin - root.height);
                const target = scroll.pageOffset(root.contentY, root.height, event.y, thumb.y, thumb.y + thumb.height, top, bottom);
                if (target === root.contentY)
                    return;
                page.stop();
                page.to = target;
                page.start();
                scrollbar.show();
            }
        }

        Rectangle {
            id: thumb

            objectName: "editorScrollThumb"
            x: 2
            width: 8
            radius: 4
            height: Math.min(scrollbar.height, Math.max(48, scrollbar.height * scroll.thumbShare))
            y: (scrollbar.height - thumb.height) * scroll.fraction
            color: root.theme.inkTertiary
            opacity: scroll.dragging ? 0.8 : 0.45
        }

        EditorScrollbarThumbRecognizer {
            id: thumbDrag

            property real startFraction: 0
            property real startY: 0

            anchors.fill: parent
            hitArea: Qt.rect(0, thumb.y, scrollbar.width, thumb.height)
            onDragStarted: position => {
                scroll.beginDrag();
                thumbDrag.startFraction = scroll.fraction;
                thumbDrag.startY = position.y;
            }
            onDragUpdated: (position, delta) => {
                const travel = scrollbar.height - thumb.height;
                const target = scroll.dragTo(travel > 0 ? thumbDrag.startFraction + (position.y - thumbDrag.startY) / travel : 0);
                root.jumpTo(target.index, target.alignment);
            }
            onDragEnded: scroll.endDrag()
            onDragCancelled: scroll.endDrag()
        }
    }

    // The editor counts as focused while the keys are in its blocks or in the bar over them.
    readonly property bool keysInEditor: {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return true;
        }
        return false;
    }
    Binding {
        target: root.composition
        property: "editorFocused"
        value: root.keysInEditor
    }
    Binding {
        target: root.composition
        property: "dark"
        value: root.theme.dark
    }

    // Edits a screen reader would not notice otherwise (a mention chip removed), told as they happen.
    Text {
        objectName: "editorAnnouncement"
        parent: root
        width: 1
        height: 1
        opacity: 0
        text: root.composition.announcement
        textFormat: Text.PlainText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.composition.announcement
    }

    EditorToolbar {
        parent: root
        z: 4
        composition: root.composition
        editor: root
        theme: root.theme
    }

    // A compact editor's fades: 24 high over the edge with more blocks beyond it, the colour behind
    // the blocks from whole at the edge through 55 % to none.
    component EdgeFade: Rectangle {
        id: fade

        required property bool shown
        required property bool atTop

        parent: root
        z: 4
        width: root.width
        height: 24
        y: fade.atTop ? 0 : root.height - fade.height
        opacity: fade.shown ? 1 : 0
        visible: opacity > 0
        gradient: Gradient {
            GradientStop { position: 0; color: fade.atTop ? root.fadeColor : Qt.alpha(root.fadeColor, 0) }
            GradientStop { position: 0.5; color: Qt.alpha(root.fadeColor, 0.55) }
            GradientStop { position: 1; color: fade.atTop ? Qt.alpha(root.fadeColor, 0) : root.fadeColor }
        }

        Behavior on opacity {
            NumberAnimation { duration: root.theme.reducedMotion ? 0 : 200 }
        }
    }
    EdgeFade {
        objectName: "editorTopFade"
        shown: root.composition.topFadeShown
        atTop: true
    }
    EdgeFade {
        objectName: "editorBottomFade"
        shown: root.composition.bottomFadeShown
        atTop: false
    }

    // Files dropped onto the blocks; the pictures among them are added.
    DropArea {
        id: drop

        objectName: "editorDropArea"
        parent: root
        anchors.fill: parent
        enabled: root.composition.takesDrops
        keys: ["text/uri-list"]
        onDropped: event => {
            if (event.hasUrls) {
                root.composition.dropFiles(event.urls);
                event.accept(Qt.CopyAction);
            }
        }
    }
    Rectangle {
        objectName: "editorDropHighlight"
        parent: root
        z: 5
        anchors.fill: parent
        visible: drop.containsDrag
        radius: 12
        border.width: 2
        border.color: "#E2725B"
        color: Qt.rgba(0xE2 / 255, 0x72 / 255, 0x5B / 255, 0.06)
    }

    // While a picture of the document uploads: a pill centred 8 above the bottom edge.
    Rectangle {
        objectName: "editorUploadingImage"
        parent: root
        z: 5
        visible: root.composition.imageUploading
        x: (root.width - width) / 2
        y: root.height - height - 8
        width: uploadRow.implicitWidth + 24
        height: uploadRow.implicitHeight + 16
        radius: height / 2
        color: root.theme.surface
        border.width: 1
        border.color: root.theme.border
        Accessible.role: Accessible.StaticText
        Accessible.name: uploadText.text

        Row {
            id: uploadRow

            x: 12
            y: 8
            spacing: 8

            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                padding: 0
                running: root.composition.imageUploading
            }
            Text {
                id: uploadText

                anchors.verticalCenter: parent.verticalCenter
                text: "Uploading image…"
                textFormat: Text.PlainText
                color: root.theme.inkTertiary
                font: root.theme.textFont("caption")
            }
        }
    }

    MentionMenuPopup {
        menu: root.composition.mentionMenu
        theme: root.theme
        caret: {
            const at = root.focusedCaretInView;
            return root.mapToItem(Overlay.overlay, at.x, at.y, at.width, at.height);
        }
    }
}
