/*
 * Translates the drag of a block into the application's general drag terms and the answer back
 * into a document path. blockDropRule hands the view a function that calls blockDropPath, which
 * describes the dragged block and the target's siblings by node id and leaves the decision to
 * dropActionFor.
 */
#include "features/notes/editor/block_drop.h"

namespace quellory {

namespace {

QString idOf(const editor::Node &node)
{
    return QString::number(node.id());
}

// Includes the node itself, so the subtree covers a drop into the block as well as into its
// descendants.
void collectSubtree(const editor::Node &node, QSet<QString> &ids)
{
    ids.insert(idOf(node));
    for (const auto &child : node.children())
        collectSubtree(*child, ids);
}

} // namespace

DropDestination blockDropDestination(const editor::EditorState &state, const editor::Node &node)
{
    const editor::Node &top = state.document().root();
    return DropDestination::documentBlock(idOf(top), idOf(node.parent() ? *node.parent() : top));
}

DragPayload blockDragPayload(const editor::EditorState &state, const editor::Node &block)
{
    BlockDrag drag{idOf(state.document().root()), idOf(block), {}};
    collectSubtree(block, drag.subtree);
    return DragPayload{std::move(drag), DragSource{QStringLiteral("editor"), blockDropDestination(state, block), QSizeF()}};
}

std::optional<editor::NodePath> blockDropPath(const editor::EditorState &state, const editor::Node &dragged,
                                              const editor::Node &target, bool after)
{
    const editor::Node *parent = target.parent();
    if (!parent)
        return std::nullopt;
    const DropDestination destination = blockDropDestination(state, target);
    QStringList siblings;
    for (const auto &child : parent->children())
        siblings.push_back(idOf(*child));
    // Dropping on the lower half of the block at index 2 gives 3, on the upper half 2. The sibling
    // list still contains the dragged block if it shares this parent.
    const int index = target.indexInParent() + (after ? 1 : 0);
    const std::optional<DropAction> action = dropActionFor(
        blockDragPayload(state, dragged), ContainerTarget{destination, index, destination.key(), siblings});
    // Within its own parent the block is reordered; from another it moves in.
    if (const auto *reorder = action ? std::get_if<ReorderTo>(&*action) : nullptr)
        return parent->path() << reorder->index;
    if (const auto *move = action ? std::get_if<MoveToDestinationAt>(&*action) : nullptr)
        return parent->path() << move->index;
    return std::nullopt;
}

BlockDropRule blockDropRule(const editor::EditorState &state)
{
    // Only the address of the state is captured, so the state must outlive the rule.
    return [state = &state](const editor::Node &dragged, const editor::Node &target, bool after) {
        return blockDropPath(*state, dragged, target, after);
    };
}

} // namespace quellory
