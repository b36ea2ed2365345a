#pragma once

// Putting copied or converted blocks into a document at the selection: each operation first
// deletes a selected range, then works at the caret that leaves, and applies one transaction.

#include "platform/editor/node.h"

#include <vector>

namespace quellory::editor {

class EditorState;

// One block. Nothing happens unless the block at the caret carries text. An empty paragraph is
// replaced by the block (the paragraph's children follow the block's own); otherwise the block's
// text goes in at the caret, and a list item at the caret takes the block's children first.
void pasteSingleBlock(EditorState &state, const Node &block);

// Several blocks. Nothing happens unless the block at the caret carries text. When the first has
// no text they all go after the block at the caret; otherwise that block is split at the caret:
// its head joins the front of the first pasted block, its tail the end of the last, an empty block
// of another type than paragraph lends its type and data to the first, its children go to the last,
// and the pasted blocks take its place. The caret ends where the last block's own text ended.
void pasteMultipleBlocks(EditorState &state, const std::vector<const Node *> &blocks);

} // namespace quellory::editor
