#pragma once

// The keyboard of list rows and tap targets: which key runs which row action, Pressable's activation
// keys, and the row that should take the focus when a focused row removes itself.

#include <Qt>

#include <optional>
#include <vector>

namespace quellory {

enum class RowKeyAction { none, moveUp, moveDown, activate, toggle, remove, rename, contextMenu };

// The row action of a key press; `hasToggle` false makes Space activate.
RowKeyAction rowKeyAction(int key, Qt::KeyboardModifiers modifiers, bool hasToggle);

// Space and Delete may take the row away, so the focus successor is worked out first.
bool rowKeyNeedsSuccessor(RowKeyAction action);

// Enter, keypad Enter and Space without modifiers; they win over the caller's own bindings.
bool isPressableActivationKey(int key, Qt::KeyboardModifiers modifiers);

// One traversable node of a focus scope, in tree order.
struct FocusNode {
    int id = 0;
    // The FocusableListRow whose own node this is, if any.
    std::optional<int> rowOf;
    // The FocusableListRow this node lies inside (its own node included), if any.
    std::optional<int> insideRow;
};

// The node to hand the focus to when `row` goes away: a following row, a preceding row, any
// following node, any preceding node; none when the row is not among the nodes.
std::optional<int> focusSuccessor(const std::vector<FocusNode> &scopeNodes, int row);

} // namespace quellory
