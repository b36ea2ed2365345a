/*
 * Maps key presses to row actions and picks the node that takes the focus when a row goes away.
 * The functions keep no state: a key first becomes an action, rowKeyNeedsSuccessor tells whether
 * that action may remove the row, and focusSuccessor then searches the scope's nodes.
 */
#include "ui/controls/row_keys.h"

#include <algorithm>

namespace quellory {

RowKeyAction rowKeyAction(int key, Qt::KeyboardModifiers modifiers, bool hasToggle)
{
    // Keypad Enter carries KeypadModifier; left in, it would fail the NoModifier test below and
    // give none.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier && key == Qt::Key_Up)
        return RowKeyAction::moveUp;
    if (mods == Qt::AltModifier && key == Qt::Key_Down)
        return RowKeyAction::moveDown;
    if (mods == Qt::ShiftModifier && key == Qt::Key_F10)
        return RowKeyAction::contextMenu;
    // The modified combinations are all handled above, so Ctrl+Delete, for example, gives none
    // instead of remove.
    if (mods != Qt::NoModifier)
        return RowKeyAction::none;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return RowKeyAction::activate;
    case Qt::Key_Space:
        return hasToggle ? RowKeyAction::toggle : RowKeyAction::activate;
    case Qt::Key_Delete:
        return RowKeyAction::remove;
    case Qt::Key_F2:
        return RowKeyAction::rename;
    case Qt::Key_Menu:
        return RowKeyAction::contextMenu;
    default:
        return RowKeyAction::none;
    }
}

bool rowKeyNeedsSuccessor(RowKeyAction action)
{
    return action == RowKeyAction::toggle || action == RowKeyAction::remove;
}

bool isPressableActivationKey(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

std::optional<int> focusSuccessor(const std::vector<FocusNode> &scopeNodes, int row)
{
    const auto own = std::find_if(scopeNodes.begin(), scopeNodes.end(),
                                  [row](const FocusNode &node) { return node.rowOf == row; });
    if (own == scopeNodes.end())
        return std::nullopt;
    // Controls inside the row vanish with it and can't take the focus. A node in no row has an
    // empty insideRow, which differs from any row number, so it counts as outside.
    const auto outside = [row](const FocusNode &node) { return node.insideRow != row; };
    const auto isOtherRow = [&](const FocusNode &node) { return outside(node) && node.rowOf.has_value(); };
    const auto after = [&](auto pred) -> std::optional<int> {
        const auto it = std::find_if(own + 1, scopeNodes.end(), pred);
        return it == scopeNodes.end() ? std::nullopt : std::optional<int>(it->id);
    };
    const auto before = [&](auto pred) -> std::optional<int> {
        // A reverse iterator made from own starts at the element just before it, so this finds the
        // nearest preceding match.
        const auto it = std::find_if(std::make_reverse_iterator(own), scopeNodes.rend(), pred);
        return it == scopeNodes.rend() ? std::nullopt : std::optional<int>(it->id);
    };
    // The order of these searches is the preference. With row 1, a button in row 1, row 2 and a
    // text field, removing row 2 finds no later row, so row 1 wins over both the nearer button and
    // the text field.
    if (auto found = after(isOtherRow))
        return found;
    if (auto found = before(isOtherRow))
        return found;
    if (auto found = after(outside))
        return found;
    return before(outside);
}

} // namespace quellory
