/*
 * Reads and writes whether toggle lists are collapsed, either in the document or in one view's
 * overrides. Changes to the document go through transactions that record no undo step and keep the
 * selection, while ToggleOverrides only changes its own table and falls back to the stored state.
 */
#include "platform/editor/view/toggle_lists.h"

namespace quellory::editor {

namespace {

TransactionOptions outsideHistory()
{
    TransactionOptions options;
    options.recordUndo = false;
    options.keepSelection = true;
    return options;
}

} // namespace

bool isToggleList(const Node &node)
{
    return node.type() == QLatin1String("toggle_list");
}

bool storedToggleCollapsed(const Node &node)
{
    const auto collapsed = node.data().find("collapsed");
    return collapsed != node.data().end() && collapsed->is_boolean() && collapsed->get<bool>();
}

bool ToggleOverrides::isCollapsed(const Node &toggle) const
{
    const auto found = m_collapsed.constFind(toggle.id());
    // An override wins in both directions: false shows a toggle as open even when the document
    // stores it as collapsed.
    return found != m_collapsed.constEnd() ? *found : storedToggleCollapsed(toggle);
}

bool ToggleOverrides::hides(const Node &node) const
{
    // Starts at the parent, so a collapsed toggle hides its children but not its own line.
    for (const Node *up = node.parent(); up; up = up->parent())
        if (isToggleList(*up) && isCollapsed(*up))
            return true;
    return false;
}

void setToggleCollapsed(EditorState &state, const Node &toggle, bool collapsed)
{
    Transaction transaction = state.transaction();
    transaction.options = outsideHistory();
    transaction.updateNodeData(toggle.path(), Json{{"collapsed", collapsed}});
    state.apply(transaction);
}

bool expandCollapsedToggles(EditorState &state, const NodePath &path)
{
    Transaction transaction = state.transaction();
    transaction.options = outsideHistory();
    bool opens = false;
    // Stops short of the full path, leaving the block itself as it is: for {2, 0, 1} the toggles
    // looked at are {2} and {2, 0}.
    for (qsizetype length = 1; length < path.size(); ++length) {
        const NodePath prefix = path.first(length);
        const Node *node = state.document().nodeAt(prefix);
        if (node && isToggleList(*node) && storedToggleCollapsed(*node)) {
            transaction.updateNodeData(prefix, Json{{"collapsed", false}});
            opens = true;
        }
    }
    // No transaction is applied when nothing opens, so listeners see no empty change.
    if (opens)
        state.apply(transaction);
    return opens;
}

} // namespace quellory::editor
