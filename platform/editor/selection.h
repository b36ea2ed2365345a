#pragma once

#include "platform/editor/node.h"

#include <optional>

namespace quellory::editor {

// A caret place: a text block and an offset in its text (UTF-16 code units).
struct Position {
    NodePath path;
    qsizetype offset = 0;

    bool operator==(const Position &other) const = default;
};

// Document order of two positions.
int comparePositions(const Position &a, const Position &b);

// A selection runs from where it was started to where it ends; `start` may come after `end` when
// the user selected backwards. A collapsed selection is a caret.
struct Selection {
    Position start;
    Position end;

    static Selection collapsed(const Position &at) { return {at, at}; }
    static Selection collapsed(const NodePath &path, qsizetype offset) { return collapsed({path, offset}); }

    bool isCollapsed() const { return start == end; }
    bool isForward() const { return comparePositions(start, end) <= 0; }
    // Start before end.
    Selection normalized() const;
    bool isSingleBlock() const { return start.path == end.path; }

    bool operator==(const Selection &other) const = default;
};

// Why the selection last changed; views and commands react differently to a user's click, to a
// transaction moving the caret and to select-all.
enum class SelectionChangeReason { UiEvent, Transaction, SelectAll, Undo, Redo };

} // namespace quellory::editor
