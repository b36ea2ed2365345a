#pragma once

// Where an editor's blocks sit in the width its host gives it. A "full" editor has a page to itself:
// its text keeps to the page width's column, centred where there is room, and an editable one keeps
// two 28-pixel slots left of each block for the block's handle and a heading's section toggle. A
// "compact" editor (a field among others) keeps to the padding its host asks for.

#include "core/types/enums.h"

#include <QMarginsF>

namespace quellory {

// The column a full editor's text keeps to: 530 comfortable, 740 wide.
qreal editorContentWidth(EditorWidth width);

// Left of every block of an editable full editor: slot 1 and slot 2, each this wide.
inline constexpr qreal kBlockGutterSlot = 28;
inline constexpr qreal kBlockGutter = 2 * kBlockGutterSlot;

// The editor's box within the host's width: `left` and `right` from the host's edges, `top` and
// `bottom` above and below the blocks. The first `gutter` pixels of the box hold the block
// controls, so the text starts `left` + `gutter` in; a header above the blocks starts at `header`,
// in line with it.
struct EditorSidePadding {
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    qreal header = 0;
    qreal gutter = 0;
    bool operator==(const EditorSidePadding &) const = default;
};

// A full editor in `width`: its text starts `side` in, half of what the column leaves but at least
// the host's left padding and the gutter; the box ends `side` less the gutter from the right edge
// (the host's left padding where the window is too narrow to centre). A read-only one has no
// gutter: its box starts at `side`. A compact editor takes `padding` as it is, its header the left
// padding. The padding's right side is not read by a full editor.
EditorSidePadding editorSidePadding(EditorMode variant, qreal width, const QMarginsF &padding, EditorWidth column,
                                    bool editable);

} // namespace quellory
