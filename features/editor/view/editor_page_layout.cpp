/*
 * Works out the column width and the padding that centres it.
 */
#include "features/editor/public/editor_page_layout.h"

#include <algorithm>

namespace quellory {

qreal editorContentWidth(EditorWidth width)
{
    return width == EditorWidth::wide ? 740 : 530;
}

EditorSidePadding editorSidePadding(EditorMode variant, qreal width, const QMarginsF &padding, EditorWidth column,
                                    bool editable)
{
    if (variant == EditorMode::compact)
        return {padding.left(), padding.top(), padding.right(), padding.bottom(), padding.left(), 0};
    // At width 1000 the 530 column gets 235 a side; on a narrow view the floor wins, so side less
    // the gutter stays at least padding.left().
    const qreal side = std::max((width - editorContentWidth(column)) / 2, padding.left() + kBlockGutter);
    const qreal gutter = editable ? kBlockGutter : 0;
    return {side - gutter, padding.top(), side - kBlockGutter, padding.bottom(), side, gutter};
}

} // namespace quellory
