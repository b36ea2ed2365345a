#pragma once

// Typing shortcuts that turn a block into another kind: "# " makes a heading, "- " a bulleted item,
// and the like. The block keeps its text after the typed prefix; its children follow it as siblings.

#include "platform/editor/editor_state.h"

namespace quellory::editor {

// Replaces `block` by a block of `type` with `data` (whose "delta" gives way to the block's text
// after the first `prefixLength` characters) followed by the block's children, one undo step; the caret goes
// to the start of the new block.
void replaceBlockAfterPrefix(EditorState &state, const Node &block, qsizetype prefixLength, const QString &type,
                             Json data);

// The kind a Markdown-like prefix typed at the start of a paragraph and followed by a space asks
// for ("##" → a level-2 heading), with the data it starts with; none for any other prefix.
struct ShortcutBlock {
    QString type;
    Json data;
};
std::optional<ShortcutBlock> markdownShortcutBlock(const QString &prefix);

} // namespace quellory::editor
