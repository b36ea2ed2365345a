/*
 * Cuts a selection into one text range per block, with the selection put in document order first.
 */
#include "features/notes/editor/selected_text.h"

namespace quellory {

std::vector<SelectedText> selectedTextIn(const editor::EditorState &state, const editor::Selection &selection)
{
    const editor::Selection range = selection.normalized();
    std::vector<SelectedText> parts;
    for (const editor::Node *node : state.nodesIn(range)) {
        const editor::NodePath path = node->path();
        const qsizetype from = path == range.start.path ? range.start.offset : 0;
        const qsizetype to = path == range.end.path ? range.end.offset : node->textLength();
        // Keeps the end from falling before the start, so to - from is never negative for callers
        // that use it as a length.
        parts.push_back({node, from, std::max(from, to)});
    }
    return parts;
}

} // namespace quellory
