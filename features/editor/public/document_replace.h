#pragma once

// Puts another copy of a document (a newer one saved elsewhere, a restored draft) in the editor in
// place of the one shown: the page's own settings (its width) come along, blocks equal at the start
// and at the end of both copies stay as they are, so a caret in them stays put, and a caret in a
// block that changed stays in the block at its place, at its offset as far as the new text reaches.
// Undo cannot bring the replaced text back.

#include "platform/editor/editor_state.h"

namespace quellory::editor {

void replaceDocument(EditorState &state, const Document &replacement);

} // namespace quellory::editor
