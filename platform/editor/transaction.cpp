/*
 * Builds lists of document changes, applies them and rewrites them against each other. The
 * Transaction methods turn edits into Operations and append them, leaving out some that would
 * change nothing. applyOperation changes a Document and returns the inverse operation, so running
 * the inverses in reverse order takes a sequence back. transformOperation and movedNodePath work
 * on paths alone, without a document; they rest on shiftPath, which moves a path for siblings
 * inserted or removed in front of it.
 */
#include "platform/editor/transaction.h"

#include <stdexcept>

namespace quellory::editor {

int comparePositions(const Position &a, const Position &b)
{
    if (const int byPath = comparePaths(a.path, b.path); byPath != 0)
        return byPath;
    if (a.offset == b.offset)
        return 0;
    return a.offset < b.offset ? -1 : 1;
}

Selection Selection::normalized() const
{
    return isForward() ? *this : Selection{end, start};
}

Operation Operation::insertNodes(const NodePath &path, std::vector<Json> nodes)
{
    return {.kind = Kind::InsertNodes, .path = path, .nodes = std::move(nodes)};
}

Operation Operation::deleteNodes(const NodePath &path, int count)
{
    return {.kind = Kind::DeleteNodes, .path = path, .count = count};
}

Operation Operation::moveNode(const NodePath &from, const NodePath &to)
{
    return {.kind = Kind::MoveNode, .path = from, .target = to};
}

Operation Operation::updateData(const NodePath &path, Json changes)
{
    return {.kind = Kind::UpdateData, .path = path, .data = std::move(changes)};
}

Operation Operation::updateText(const NodePath &path, Delta change)
{
    return {.kind = Kind::UpdateText, .path = path, .delta = std::move(change)};
}

Transaction::Transaction(std::optional<Selection> before) : selectionBefore(std::move(before)) {}

Transaction &Transaction::insertText(const NodePath &path, qsizetype offset, const QString &text,
                                     const Json &attributes)
{
    return updateText(path, Delta().retain(offset).insert(text, attributes));
}

Transaction &Transaction::deleteText(const NodePath &path, qsizetype offset, qsizetype length)
{
    return updateText(path, Delta().retain(offset).remove(length));
}

Transaction &Transaction::replaceText(const NodePath &path, qsizetype offset, qsizetype length,
                                      const QString &text, const Json &attributes)
{
    // The insert comes before the remove, which then takes out the old text: "abcdef" with offset
    // 2, length 3 and "X" keeps "ab", adds "X", drops "cde" and becomes "abXf".
    return updateText(path, Delta().retain(offset).insert(text, attributes).remove(length));
}

Transaction &Transaction::formatText(const NodePath &path, qsizetype offset, qsizetype length,
                                     const Json &attributes)
{
    return updateText(path, Delta().retain(offset).retain(length, attributes));
}

Transaction &Transaction::updateText(const NodePath &path, const Delta &change)
{
    if (change.isEmpty())
        return *this;
    return add(Operation::updateText(path, change));
}

Transaction &Transaction::updateNodeData(const NodePath &path, const Json &changes)
{
    return add(Operation::updateData(path, changes));
}

Transaction &Transaction::insertNodes(const NodePath &path, const std::vector<const Node *> &nodes)
{
    std::vector<Json> json;
    json.reserve(nodes.size());
    // Serialises the nodes at once, so the caller's nodes have to live only for this call. None of
    // the pointers may be null.
    for (const Node *node : nodes)
        json.push_back(nodeToJson(*node));
    return insertNodeJson(path, std::move(json));
}

Transaction &Transaction::insertNode(const NodePath &path, const Node &node)
{
    return insertNodes(path, {&node});
}

Transaction &Transaction::insertNodeJson(const NodePath &path, std::vector<Json> nodes)
{
    if (nodes.empty())
        return *this;
    return add(Operation::insertNodes(path, std::move(nodes)));
}

Transaction &Transaction::deleteNodes(const NodePath &path, int count)
{
    if (count <= 0)
        return *this;
    return add(Operation::deleteNodes(path, count));
}

Transaction &Transaction::moveNode(const NodePath &from, const NodePath &to)
{
    // Moves to the same place, of or to the page itself, or into the moved node's own subtree are
    // dropped without an error: {1} to {1, 0} records nothing.
    if (from == to || from.isEmpty() || to.isEmpty() || isAncestorPath(from, to))
        return *this;
    return add(Operation::moveNode(from, to));
}

Transaction &Transaction::add(Operation operation)
{
    m_operations.push_back(std::move(operation));
    return *this;
}

namespace {

// The path after siblings were inserted or removed at `at` (count > 0 inserted, < 0 removed);
// nullopt when the path lay inside the removed range. `isInsertAt` marks an insertion point
// (which survives a removal around it) and `yield` lets an insertion point at exactly `at` stay.
std::optional<NodePath> shiftPath(NodePath path, const NodePath &at, int count, bool isInsertAt,
                                  bool yield)
{
    const qsizetype depth = at.size() - 1;
    // Only paths that run through the same parent at this depth can shift: with `at` {1, 2}, the
    // path {1, 4, 0} is adjusted, while {2, 4} and {1} come back unchanged.
    if (depth < 0 || path.size() <= depth || path.mid(0, depth) != at.mid(0, depth))
        return path;
    int &index = path[depth];
    const int start = at.last();
    if (count > 0) {
        // What stands at the insertion place moves back to make room. Only an insertion point at
        // that very place with `yield` set stays, and so ends up in front of the new siblings.
        const bool samePlace = index == start && path.size() == at.size() && isInsertAt;
        if (index > start || (index == start && !(samePlace && yield)))
            index += count;
        return path;
    }
    const int removed = -count;
    // Removing two siblings at {3} turns {5} into {3}. {3} and {4} lie in the gap: a node there is
    // gone, while an insertion point on that level falls back to {3}.
    if (index >= start + removed) {
        index -= removed;
        return path;
    }
    if (index >= start) {
        if (isInsertAt && path.size() == at.size()) {
            index = start;
            return path;
        }
        return std::nullopt;
    }
    return path;
}

} // namespace

namespace {

Node &nodeAtOrThrow(Document &document, const NodePath &path)
{
    Node *node = document.nodeAt(path);
    if (!node)
        throw std::invalid_argument("no node at the operation's path");
    return *node;
}

Node &parentForChildAt(Document &document, const NodePath &path, int extra)
{
    if (path.isEmpty())
        throw std::invalid_argument("the page has no siblings");
    Node &parent = nodeAtOrThrow(document, parentPath(path));
    const int index = path.last();
    // `extra` is how many existing children are needed from the index on. With 0 the index may
    // equal the child count, which appends; deleting 2 from index 3 of 4 children throws.
    if (index < 0 || index + extra > parent.childCount())
        throw std::invalid_argument("operation index out of range");
    return parent;
}

} // namespace

Operation applyOperation(Document &document, const Operation &operation)
{
    switch (operation.kind) {
    case Operation::Kind::InsertNodes: {
        std::vector<std::unique_ptr<Node>> nodes;
        for (const auto &json : operation.nodes)
            nodes.push_back(nodeFromJson(json));
        // Looked up before the first insertion, so a bad path throws while the document is still
        // untouched.
        Node &parent = parentForChildAt(document, operation.path, 0);
        int index = operation.path.last();
        for (auto &node : nodes)
            parent.insertChild(index++, std::move(node));
        return Operation::deleteNodes(operation.path, int(operation.nodes.size()));
    }
    case Operation::Kind::DeleteNodes: {
        Node &parent = parentForChildAt(document, operation.path, operation.count);
        std::vector<Json> removed;
        // Taking a child closes the gap, so the next one to remove is again at the same index.
        for (int i = 0; i < operation.count; ++i)
            removed.push_back(nodeToJson(*parent.takeChild(operation.path.last())));
        return Operation::insertNodes(operation.path, std::move(removed));
    }
    case Operation::Kind::MoveNode: {
        Node &from = parentForChildAt(document, operation.path, 1);
        // The target was counted with the node still in place; this maps it to where it lies once
        // the node is taken out.
        const NodePath to = movedNodePath(operation.path, operation.target);
        auto node = from.takeChild(operation.path.last());
        Node *into = to.isEmpty() ? nullptr : document.nodeAt(parentPath(to));
        if (!into || to.last() > into->childCount()) {
            // Puts the node back before throwing, so a failed move leaves the document as it was.
            from.insertChild(operation.path.last(), std::move(node));
            throw std::invalid_argument("move target out of range");
        }
        // Moving {0} to {2} in A B C gives B A C with A at {1}, and the move returned below is {1}
        // to {0}. shiftPath gives no nullopt for an insertion, so its result can be dereferenced
        // there.
        into->insertChild(to.last(), std::move(node));
        // Back: from where it is now to the place that puts it at its old path again.
        return Operation::moveNode(to, *shiftPath(operation.path, to, 1, true, false));
    }
    case Operation::Kind::UpdateData: {
        Node &node = nodeAtOrThrow(document, operation.path);
        Json previous = Json::object();
        if (operation.data.is_object()) {
            for (auto it = operation.data.begin(); it != operation.data.end(); ++it) {
                const auto old = node.data().find(it.key());
                // null stands for a key that was not there, so applying the inverse clears it
                // again.
                previous[it.key()] = old != node.data().end() ? *old : Json();
            }
        }
        node.updateData(operation.data);
        return Operation::updateData(operation.path, std::move(previous));
    }
    case Operation::Kind::UpdateText: {
        Node &node = nodeAtOrThrow(document, operation.path);
        const Delta before = node.delta();
        node.setDelta(before.compose(operation.delta));
        return Operation::updateText(operation.path, operation.delta.invert(before));
    }
    }
    throw std::invalid_argument("unknown operation");
}


NodePath movedNodePath(const NodePath &from, const NodePath &to)
{
    // A target inside the moved node has no place left after the removal and comes back unchanged;
    // Transaction::moveNode records no such move.
    return shiftPath(to, from, -1, true, false).value_or(to);
}

namespace {

// A path after `other` ran; `isInsertAt` marks an insertion point rather than a node.
std::optional<NodePath> pathAfter(const NodePath &path, const Operation &other, bool isInsertAt,
                                  bool otherFirst)
{
    switch (other.kind) {
    case Operation::Kind::InsertNodes:
        return shiftPath(path, other.path, int(other.nodes.size()), isInsertAt, !otherFirst);
    case Operation::Kind::DeleteNodes:
        return shiftPath(path, other.path, -other.count, isInsertAt, false);
    case Operation::Kind::MoveNode: {
        const NodePath to = movedNodePath(other.path, other.target);
        // With {1} moved to {3}, the node lands at {2}, so {1, 0} becomes {2, 0}.
        if (!isInsertAt && (path == other.path || isAncestorPath(other.path, path)))
            return to + path.mid(other.path.size()); // it travelled with the moved node
        // Other paths see the move as a removal followed by an insertion at `to`, which already
        // counts without the moved node.
        const auto removed = shiftPath(path, other.path, -1, isInsertAt, false);
        return removed ? shiftPath(*removed, to, 1, isInsertAt, !otherFirst) : removed;
    }
    case Operation::Kind::UpdateData:
    case Operation::Kind::UpdateText:
        return path;
    }
    return path;
}

} // namespace

std::optional<Operation> transformOperation(const Operation &operation, const Operation &other,
                                            bool otherFirst)
{
    Operation result = operation;
    const bool isInsert = operation.kind == Operation::Kind::InsertNodes;
    if (operation.kind == Operation::Kind::MoveNode) {
        // The target is a place between siblings rather than a node, so it is mapped as an
        // insertion point; the path of the moved node itself is mapped as a node below.
        const auto target = pathAfter(operation.target, other, true, otherFirst);
        if (!target)
            return std::nullopt;
        result.target = *target;
    }
    std::optional<NodePath> path = pathAfter(result.path, other, isInsert, otherFirst);
    switch (other.kind) {
    case Operation::Kind::MoveNode:
    case Operation::Kind::InsertNodes:
    case Operation::Kind::DeleteNodes:
        break;
    case Operation::Kind::UpdateText:
        // Two edits of the same block's text leave the path alone but shift offsets, so the change
        // itself has to be rewritten.
        if (operation.kind == Operation::Kind::UpdateText && operation.path == other.path)
            result.delta = other.delta.transform(operation.delta, otherFirst);
        break;
    case Operation::Kind::UpdateData:
        break;
    }
    if (!path)
        return std::nullopt;
    result.path = *path;
    return result;
}

} // namespace quellory::editor
