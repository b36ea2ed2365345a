#pragma once

#include "platform/editor/selection.h"

#include <optional>
#include <vector>

namespace quellory::editor {

// One change of the document. A transaction is a list of them, each applied to the document as
// the previous ones left it.
struct Operation {
    enum class Kind { InsertNodes, DeleteNodes, MoveNode, UpdateData, UpdateText };

    Kind kind = Kind::UpdateText;
    NodePath path;
    std::vector<Json> nodes; // InsertNodes: the nodes in the node codec's form
    int count = 0;           // DeleteNodes: how many siblings from `path`
    NodePath target;         // MoveNode: where the node at `path` goes (see Transaction::moveNode)
    Json data;               // UpdateData: the keys to set (null values clear)
    Delta delta;             // UpdateText: the change to the block's text

    static Operation insertNodes(const NodePath &path, std::vector<Json> nodes);
    static Operation deleteNodes(const NodePath &path, int count);
    static Operation moveNode(const NodePath &from, const NodePath &to);
    static Operation updateData(const NodePath &path, Json changes);
    static Operation updateText(const NodePath &path, Delta change);
};

struct TransactionOptions {
    // False for changes the user should not step back through (folding a heading, turning
    // to-dos into tasks): undo skips them, and the steps around them are mapped through them.
    bool recordUndo = true;
    // Leave the selection where it is instead of taking the transaction's selection after.
    bool keepSelection = false;
};

class Transaction {
public:
    Transaction() = default;
    explicit Transaction(std::optional<Selection> selectionBefore);

    // Text changes at an offset of the block at `path`.
    Transaction &insertText(const NodePath &path, qsizetype offset, const QString &text,
                            const Json &attributes = Json());
    Transaction &deleteText(const NodePath &path, qsizetype offset, qsizetype length);
    Transaction &replaceText(const NodePath &path, qsizetype offset, qsizetype length,
                             const QString &text, const Json &attributes = Json());
    // Lays `attributes` over the range; a null value clears that key.
    Transaction &formatText(const NodePath &path, qsizetype offset, qsizetype length,
                            const Json &attributes);
    Transaction &updateText(const NodePath &path, const Delta &change);
    // Sets data keys of the node; a null value clears the key.
    Transaction &updateNodeData(const NodePath &path, const Json &changes);
    Transaction &insertNodes(const NodePath &path, const std::vector<const Node *> &nodes);
    Transaction &insertNode(const NodePath &path, const Node &node);
    Transaction &insertNodeJson(const NodePath &path, std::vector<Json> nodes);
    Transaction &deleteNodes(const NodePath &path, int count = 1);
    // Moves the node at `from` (with its children and block id) in front of the node `to`
    // points at in the document as the move finds it: {3} -> {0} makes the fourth block the
    // first, {0} -> {2} puts the first block after the second.
    Transaction &moveNode(const NodePath &from, const NodePath &to);
    Transaction &add(Operation operation);

    const std::vector<Operation> &operations() const { return m_operations; }
    bool isEmpty() const { return m_operations.empty(); }

    std::optional<Selection> selectionBefore;
    std::optional<Selection> selectionAfter;
    TransactionOptions options;

private:
    std::vector<Operation> m_operations;
};

// What the applied-transaction stream says: once before the document changes and once after.
struct TransactionEvent {
    enum class Phase { Before, After };
    enum class Origin { Edit, Undo, Redo };

    Phase phase = Phase::Before;
    Origin origin = Origin::Edit;
    const std::vector<Operation> *operations = nullptr;
    TransactionOptions options;
};

// Where a node moved from `from` towards `to` ends up.
NodePath movedNodePath(const NodePath &from, const NodePath &to);

// Applies one operation and gives the operation that undoes it; throws std::invalid_argument
// for a path that leads nowhere.
Operation applyOperation(Document &document, const Operation &operation);

// `operation` rewritten to apply after `other` (which happened first); nullopt when `other`
// removed what it changes. With `otherFirst` an insert of `other` at the same place goes first.
std::optional<Operation> transformOperation(const Operation &operation, const Operation &other,
                                            bool otherFirst);

} // namespace quellory::editor
