#pragma once

// Moving a block of a note by its handle, in the terms of the application's drag and drop: a block's
// place is a document-block destination (the document and the block's parent), and a drop on the
// upper or lower half of a block lands before or after it among its siblings.

#include "core/model/drop_destination.h"
#include "features/tasks/public/drag_drop.h"
#include "platform/editor/editor_state.h"
#include "platform/editor/view/block_editor_view.h"

#include <optional>

namespace quellory {

// The document is the top node; the block is the node's parent, or the top node for a node
// without one.
DropDestination blockDropDestination(const editor::EditorState &state, const editor::Node &node);

// The dragged block with every block inside it.
DragPayload blockDragPayload(const editor::EditorState &state, const editor::Node &block);

// Where `dragged` goes when dropped on the upper (`after` false) or lower half of `target`: the
// target's parent's path and the index among its children counted before the dragged block is taken
// out; none where the drop would leave it in place, or would put it among the children of itself or
// of a block inside it. A block without a parent takes no drops.
std::optional<editor::NodePath> blockDropPath(const editor::EditorState &state, const editor::Node &dragged,
                                              const editor::Node &target, bool after);

// The view's blocks move by their handles, each drop landing where blockDropPath puts it.
BlockDropRule blockDropRule(const editor::EditorState &state);

} // namespace quellory
