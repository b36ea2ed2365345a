#include "platform/editor/editor_state.h"

#include <algorithm>
#include <set>

namespace quellory::editor {

namespace {

TypedTextAttributeRule &typedTextRule()
{
    static TypedTextAttributeRule rule = &EditorState::defaultTypedTextAttributes;
    return rule;
}

std::vector<Operation> inverted(std::vector<Operation> inverses)
{
    std::reverse(inverses.begin(), inverses.end());
    return inverses;
}

// Rewrites `first` to apply after `second` and `second` to apply after `first`, for two lists of
// operations made on the same document.
void transformLists(std::vector<Operation> &first, std::vector<Operation> &second)
{
    std::vector<Operation> secondAfter;
    for (const auto &original : second) {
        std::optional<Operation> other = original;
        std::vector<Operation> firstAfter;
        for (const auto &op : first) {
            if (!other) {
                firstAfter.push_back(op);
                continue;
            }
            if (auto moved = transformOperation(op, *other, true))
                firstAfter.push_back(*moved);
            other = transformOperation(*other, op, false);
        }
        first = std::move(firstAfter);
        if (other)
            secondAfter.push_back(*other);
    }
    second = std::move(secondAfter);
}

std::optional<Position> mapPosition(const Position &position, const Operation &op)
{
    const auto probe = transformOperation(Operation::updateText(position.path, {}), op, true);
    if (!probe)
        return std::nullopt;
    Position mapped{probe->path, position.offset};
    if (op.kind == Operation::Kind::UpdateText && op.path == position.path)
        mapped.offset = op.delta.transformPosition(position.offset);
    return mapped;
}

std::optional<Selection> mapSelection(const std::optional<Selection> &selection,
                                      const std::vector<Operation> &ops)
{
    if (!selection)
        return selection;
    std::optional<Position> start = selection->start;
    std::optional<Position> end = selection->end;
    for (const auto &op : ops) {
        if (start)
            start = mapPosition(*start, op);
        if (end)
            end = mapPosition(*end, op);
    }
    if (!start || !end)
        return std::nullopt;
    return Selection{*start, *end};
}

} // namespace

EditorState::EditorState(Document document, QObject *parent)
    : QObject(parent), m_document(std::move(document))
{
}

EditorState::~EditorState() = default;

void EditorState::updateSelection(const std::optional<Selection> &selection,
                                  SelectionChangeReason reason)
{
    m_selectionReason = reason;
    if (m_selection == selection)
        return;
    m_selection = selection;
    // The caret may step on past the pending spot just before the text typed there arrives (the
    // text item reports its caret first); only a selection or another block lets it go.
    if (m_pendingTyped && (!selection || !selection->isCollapsed() || selection->end.path != m_pendingTyped->first.path))
        m_pendingTyped.reset();
    emit selectionChanged();
}

std::vector<Node *> EditorState::selectedNodes() const
{
    return m_selection ? nodesIn(*m_selection) : std::vector<Node *>{};
}

namespace {

// Depth first from `node`'s children, paths carried along, stopping past `last`.
bool collectBetween(Node &node, NodePath &path, const NodePath &first, const NodePath &last,
                    std::vector<Node *> &out)
{
    for (int i = 0; i < node.childCount(); ++i) {
        path.append(i);
        Node *child = node.childAt(i);
        if (comparePaths(path, last) > 0) {
            path.removeLast();
            return false;
        }
        if (comparePaths(path, first) >= 0)
            out.push_back(child);
        // Only a branch that can still reach the first path is worth entering.
        const bool worthEntering = comparePaths(path, first) >= 0 || isAncestorPath(path, first);
        if (worthEntering && !collectBetween(*child, path, first, last, out)) {
            path.removeLast();
            return false;
        }
        path.removeLast();
    }
    return true;
}

} // namespace

std::vector<Node *> EditorState::nodesIn(const Selection &selection) const
{
    const Selection range = selection.normalized();
    std::vector<Node *> nodes;
    NodePath path;
    collectBetween(const_cast<Node &>(m_document.root()), path, range.start.path, range.end.path, nodes);
    return nodes;
}

std::vector<Operation> EditorState::applyOperations(const std::vector<Operation> &operations,
                                                    TransactionEvent::Origin origin,
                                                    const TransactionOptions &options)
{
    emit transactionApplied({TransactionEvent::Phase::Before, origin, &operations, options});
    std::vector<Operation> inverses;
    inverses.reserve(operations.size());
    try {
        for (const auto &op : operations)
            inverses.push_back(applyOperation(m_document, op));
    } catch (...) {
        // All or nothing: put back what the operations before the failing one changed.
        for (auto it = inverses.rbegin(); it != inverses.rend(); ++it)
            applyOperation(m_document, *it);
        throw;
    }
    emit transactionApplied({TransactionEvent::Phase::After, origin, &operations, options});
    return inverted(std::move(inverses));
}

void EditorState::apply(const Transaction &transaction)
{
    if (m_disposed)
        return;
    m_pendingTyped.reset();
    auto undoOps = applyOperations(transaction.operations(), TransactionEvent::Origin::Edit,
                                   transaction.options);
    if (!transaction.options.keepSelection && transaction.selectionAfter)
        updateSelection(transaction.selectionAfter, SelectionChangeReason::Transaction);
    if (transaction.options.recordUndo) {
        if (!undoOps.empty()) {
            m_undo.push_back({std::move(undoOps), transaction.selectionBefore, m_selection});
            m_redo.clear();
        }
    } else {
        mapHistoryThrough(transaction.operations());
    }
}

void EditorState::mapHistoryThrough(const std::vector<Operation> &applied)
{
    // Entries further down a stack apply to the document as the entries above them leave it, so
    // the change is carried down the stack as it goes.
    for (auto *stack : {&m_undo, &m_redo}) {
        std::vector<Operation> change = applied;
        for (auto it = stack->rbegin(); it != stack->rend(); ++it) {
            std::vector<Operation> entryOps = it->operations;
            it->selection = mapSelection(it->selection, change);
            it->otherSelection = mapSelection(it->otherSelection, change);
            transformLists(entryOps, change);
            it->operations = std::move(entryOps);
        }
    }
}

void EditorState::step(std::vector<HistoryEntry> &from, std::vector<HistoryEntry> &to,
                       TransactionEvent::Origin origin)
{
    if (m_disposed || from.empty())
        return;
    HistoryEntry entry = std::move(from.back());
    from.pop_back();
    TransactionOptions options;
    options.recordUndo = false;
    auto back = applyOperations(entry.operations, origin, options);
    to.push_back({std::move(back), entry.otherSelection, entry.selection});
    updateSelection(entry.selection, origin == TransactionEvent::Origin::Undo
                                         ? SelectionChangeReason::Undo
                                         : SelectionChangeReason::Redo);
}

void EditorState::undo()
{
    step(m_undo, m_redo, TransactionEvent::Origin::Undo);
}

void EditorState::redo()
{
    step(m_redo, m_undo, TransactionEvent::Origin::Redo);
}

void EditorState::clearHistory()
{
    m_undo.clear();
    m_redo.clear();
}

Json EditorState::defaultTypedTextAttributes(const Delta &text, qsizetype caret)
{
    return caret > 0 ? text.attributesAt(caret - 1) : Json();
}

void EditorState::setTypedTextAttributeRule(TypedTextAttributeRule rule)
{
    typedTextRule() = rule ? std::move(rule) : &EditorState::defaultTypedTextAttributes;
}

void EditorState::setPendingTypedAttributes(const Position &caret, Json attributes)
{
    m_pendingTyped.emplace(caret, attributes.is_object() && attributes.empty() ? Json() : std::move(attributes));
}

Json EditorState::typedTextAttributes(const Position &caret) const
{
    if (m_pendingTyped && m_pendingTyped->first == caret)
        return m_pendingTyped->second;
    const Node *node = m_document.nodeAt(caret.path);
    return node ? typedTextRule()(node->delta(), caret.offset) : Json();
}

Position EditorState::addDeleteSelection(Transaction &transaction, const Selection &selection) const
{
    const Selection range = selection.normalized();
    if (range.isCollapsed())
        return range.start;
    Document &document = const_cast<Document &>(m_document);
    Node *first = document.nodeAt(range.start.path);
    Node *last = document.nodeAt(range.end.path);
    if (!first || !last)
        return range.start;
    if (first == last) {
        transaction.deleteText(range.start.path, range.start.offset,
                               range.end.offset - range.start.offset);
        return range.start;
    }

    const bool merge = first->hasDelta() && last->hasDelta();
    const qsizetype opsBefore = qsizetype(transaction.operations().size());
    if (first->hasDelta()) {
        // The first block keeps its head and, when both ends are text, takes the last block's
        // tail; the last block's children then follow into the first block.
        Delta change = Delta().retain(range.start.offset).remove(first->textLength() - range.start.offset);
        if (merge) {
            const Delta tail = last->delta().slice(range.end.offset);
            for (const auto &op : tail.ops())
                change.push(op);
        }
        transaction.updateText(range.start.path, change);
    }
    if (merge) {
        std::vector<const Node *> children;
        for (const auto &child : last->children())
            children.push_back(child.get());
        NodePath into = range.start.path;
        into.append(first->childCount());
        transaction.insertNodes(into, children);
    } else if (last->hasDelta()) {
        transaction.deleteText(range.end.path, 0, range.end.offset);
    }

    // Blocks from the first to the last: ancestors of either end stay (an ancestor of the last
    // block loses its own text, which was selected); the others go whole, outermost only.
    std::vector<Node *> doomed;
    std::set<Node *> doomedSet;
    for (Node *node : nodesIn(range)) {
        const bool keptEnd = (node == first && first->hasDelta()) || (node == last && !merge && last->hasDelta());
        if (keptEnd)
            continue;
        const NodePath path = node->path();
        if (isAncestorPath(path, range.end.path) || isAncestorPath(path, range.start.path)) {
            if (isAncestorPath(path, range.end.path) && node != first && node->hasDelta()
                && node->textLength() > 0)
                transaction.deleteText(path, 0, node->textLength());
            continue;
        }
        if (node->parent() && doomedSet.count(node->parent()))
            continue;
        doomed.push_back(node);
        doomedSet.insert(node);
    }
    // From the end backwards, so each path is still the one read above.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        transaction.deleteNodes((*it)->path(), 1);

    if (first->hasDelta() || !last->hasDelta())
        return range.start;
    // The caret goes to the start of what is left of the last block.
    std::optional<Position> caret = Position{range.end.path, 0};
    const auto &ops = transaction.operations();
    for (qsizetype i = opsBefore; caret && i < qsizetype(ops.size()); ++i) {
        if (ops[std::size_t(i)].kind != Operation::Kind::UpdateText)
            caret = mapPosition(*caret, ops[std::size_t(i)]);
    }
    return caret.value_or(range.start);
}

void EditorState::insertTextAtSelection(const QString &text)
{
    if (!m_selection)
        return;
    Transaction transaction = this->transaction();
    const Position caret = addDeleteSelection(transaction, *m_selection);
    const Json attributes = m_selection->isCollapsed()
        ? typedTextAttributes(caret)
        : typedTextAttributes(m_selection->normalized().start);
    transaction.insertText(caret.path, caret.offset, text, attributes);
    transaction.selectionAfter = Selection::collapsed(caret.path, caret.offset + text.size());
    apply(transaction);
}

void EditorState::deleteSelection()
{
    if (!m_selection || m_selection->isCollapsed())
        return;
    Transaction transaction = this->transaction();
    const Position caret = addDeleteSelection(transaction, *m_selection);
    transaction.selectionAfter = Selection::collapsed(caret);
    apply(transaction);
}

void EditorState::setComposing(bool composing)
{
    if (composing == m_composing)
        return;
    m_composing = composing;
    if (composing)
        emit compositionStarted();
    else
        emit compositionEnded();
}

void EditorState::endKeepFocus()
{
    m_keepFocus = std::max(0, m_keepFocus - 1);
}

void EditorState::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    emit disposed();
}

} // namespace quellory::editor
