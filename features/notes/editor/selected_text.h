#pragma once

// The part of each block's text that a selection covers.

#include "platform/editor/editor_state.h"

#include <vector>

namespace quellory {

struct SelectedText {
    const editor::Node *block = nullptr;
    qsizetype from = 0;
    qsizetype to = 0;
};

// The blocks the selection touches in document order, each with the range of its text inside the
// selection (the whole text of a block between its ends).
std::vector<SelectedText> selectedTextIn(const editor::EditorState &state, const editor::Selection &selection);

} // namespace quellory
