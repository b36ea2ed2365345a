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
// other controls, each block a Tab stop.
BlockEditor {
    id: root

    required property UnifiedEditorModel composition
    required property WindowTheme theme

    editor: root.composition.view
    tabStops: root.composition.compact
    headingStyles: !root.composition.compact
    mutedHeadingColor: root.theme.inkSecondary
    iconFontFamily: root.theme.iconFontFamily
    toggleGlyph: root.theme.iconText(0xE353)
    toggleColor: root.theme.inkMuted
    toggleHoverColor: root.theme.subtleTint
    reducedMotion: root.theme.reducedMotion
    badgeFont: root.theme.textFont("caption", { weight: Font.Medium })
    badgeColor: root.theme.inkTertiary
    textFont: root.theme.textFont("bodyLarge")
    textColor: root.theme.ink
    selectionColor: root.theme.textSelection
    dividerColor: root.theme.divider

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
        if (!root.composition.compact && root.height > 0)
            scroll.update(root.rowsOnScreen(), root.height, root.width);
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
    // block's height (the list measures only the blocks near the screen); dragging it jumps there.
    Item {
        id: scrollbar

        objectName: "editorScrollbar"
        parent: root
        visible: !root.composition.compact && scroll.active
        z: 3
        x: root.width - width
        width: 12
        height: root.height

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

    MentionMenuPopup {
        menu: root.composition.mentionMenu
        theme: root.theme
        caret: {
            const at = root.focusedCaretInView;
            return root.mapToItem(Overlay.overlay, at.x, at.y, at.width, at.height);
        }
    }
}
