#pragma once

// Whether a stretch of a block's text is plain enough for typed markup ("[[Title]]", "#work") to be
// turned into an embed there: no link, no inline code, no embed over it.

#include "platform/editor/delta.h"

namespace quellory::editor {

// A run with no link, no inline code and no embed.
bool isPlainTextRun(const Json &attributes);
// Every run of `text` that overlaps [start, end) is plain.
bool isPlainSpan(const Delta &text, qsizetype start, qsizetype end);

} // namespace quellory::editor
