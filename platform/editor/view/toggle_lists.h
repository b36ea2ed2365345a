#pragma once

// Toggle lists: a line of text whose child blocks show below it while it is open and are hidden
// while it is collapsed. Collapsing is kept in the block's "collapsed" but never in the undo
// history; a read-only view can open and close toggles for itself without changing the document.

#include "platform/editor/editor_state.h"

#include <QHash>

namespace quellory::editor {

bool isToggleList(const Node &node);
// The stored state: only a "collapsed" of true collapses.
bool storedToggleCollapsed(const Node &node);

// A read-only view's own open and closed toggles, by block id, over the stored state.
class ToggleOverrides {
public:
    bool isCollapsed(const Node &toggle) const;
    void set(const Node &toggle, bool collapsed) { m_collapsed.insert(toggle.id(), collapsed); }
    void forget(const Node &toggle) { m_collapsed.remove(toggle.id()); }
    // Whether a collapsed toggle above hides the block.
    bool hides(const Node &node) const;

private:
    QHash<quint64, bool> m_collapsed;
};

// Writes the toggle's "collapsed", leaving the selection and the undo history alone.
void setToggleCollapsed(EditorState &state, const Node &toggle, bool collapsed);

// Opens every collapsed toggle the block at `path` is inside, in one change outside the undo
// history; false when none was collapsed.
bool expandCollapsedToggles(EditorState &state, const NodePath &path);

} // namespace quellory::editor
