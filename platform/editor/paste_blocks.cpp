/*
 * Pastes blocks at the selection by building one transaction and applying it to the editor state.
 * beginPaste records the deletion of the selected range and plays it on a copy of the document, so
 * the paste functions can look at the block the caret will be in before the real document changes.
 * They append their own operations to the same transaction and set its selectionAfter;
 * withPasteStart then applies it. Paths mean the document as the earlier operations leave it, so
 * the order of the calls matters.
 */
#include "platform/editor/paste_blocks.h"

#include "platform/editor/editor_state.h"

#include <optional>

namespace quellory::editor {

namespace {

bool isListItem(const QString &type)
{
    return type == QLatin1String("bulleted_list") || type == QLatin1String("numbered_list")
        || type == QLatin1String("todo_list");
}

Delta joined(const Delta &head, const Delta &tail)
{
    Delta out = head;
    for (const DeltaOp &op : tail.ops())
        out.push(op);
    return out;
}

NodePath childPath(NodePath path, int index)
{
    path.append(index);
    return path;
}

// The transaction with the selected range deleted, the document as it will look after that
// deletion (to decide what comes next), the caret it leaves and the block there.
struct PasteStart {
    Transaction transaction;
    Document after;
    Position caret;
    const Node *current = nullptr;
};

// None unless there is a selection and the block at the caret it leaves carries text.
std::optional<PasteStart> beginPaste(const EditorState &state)
{
    if (!state.selection())
        return std::nullopt;
    Transaction transaction = state.transaction();
    const Position caret = state.addDeleteSelection(transaction, *state.selection());
    Document after = state.document().clone();
    for (const Operation &operation : transaction.operations())
        applyOperation(after, operation);
    // Points into `after`, so it is good only as long as the PasteStart that takes over this copy.
    const Node *current = after.nodeAt(caret.path);
    if (!current || !current->hasDelta())
        return std::nullopt;
    return PasteStart{std::move(transaction), std::move(after), caret, current};
}

void appendChildren(Node &to, const Node &from)
{
    for (const auto &child : from.children())
        to.appendChild(child->clone());
}

// Runs `build` over the paste's start and applies its transaction; nothing when there is no start.
template <typename Build> void withPasteStart(EditorState &state, Build build)
{
    std::optional<PasteStart> start = beginPaste(state);
    if (!start)
        return;
    build(*start);
    state.apply(start->transaction);
}

} // namespace

void pasteSingleBlock(EditorState &state, const Node &block)
{
    withPasteStart(state, [&](PasteStart &start) {
        const Node *current = start.current;
        Transaction &transaction = start.transaction;
        const NodePath &path = start.caret.path;
        if (current->type() == QLatin1String("paragraph") && current->textLength() == 0) {
            // Deleting the paragraph takes its children along, so copies of them go into the
            // replacement first. The insert can use the same path because the deletion has closed
            // the gap.
            std::unique_ptr<Node> replacement = block.clone();
            appendChildren(*replacement, *current);
            transaction.deleteNodes(path);
            transaction.insertNode(path, *replacement);
            transaction.selectionAfter = Selection::collapsed(path, replacement->textLength());
        } else {
            const Delta text = block.delta();
            // retain skips the text before the caret and the block's text is inserted there: at
            // offset 3, a text of two characters leaves the caret at 5.
            transaction.updateText(path, joined(Delta().retain(start.caret.offset), text));
            if (isListItem(current->type()) && block.childCount() > 0) {
                std::vector<const Node *> children;
                for (const auto &child : block.children())
                    children.push_back(child.get());
                transaction.insertNodes(childPath(path, 0), children);
            }
            transaction.selectionAfter = Selection::collapsed(path, start.caret.offset + text.length());
        }
    });
}

void pasteMultipleBlocks(EditorState &state, const std::vector<const Node *> &blocks)
{
    if (blocks.empty())
        return;
    withPasteStart(state, [&](PasteStart &start) {
        const Node *current = start.current;
        Transaction &transaction = start.transaction;
        const NodePath &path = start.caret.path;
        if (!blocks.front()->hasDelta()) {
            transaction.insertNodes(nextSiblingPath(path), blocks);
            NodePath last = path;
            // The blocks start one place after the caret's block: three blocks pasted at {2} take
            // {3}, {4} and {5}, and 2 + 3 gives the last one.
            last.last() += int(blocks.size());
            const Node *lastBlock = blocks.back();
            transaction.selectionAfter = lastBlock->hasDelta() ? Selection::collapsed(last, lastBlock->textLength())
                                                               : Selection::collapsed(start.caret);
            return;
        }

        const Delta text = current->delta();
        std::vector<std::unique_ptr<Node>> pasted;
        for (const Node *block : blocks)
            pasted.push_back(block->clone());
        Node &first = *pasted.front();
        if (text.length() == 0 && current->type() != QLatin1String("paragraph")) {
            // Starts from the empty block's data and lets the pasted block's keys overwrite it, so
            // keys that only the empty block has survive.
            Json data = current->data();
            for (const auto &[key, value] : first.data().items())
                data[key] = value;
            first.setType(current->type());
            first.setData(std::move(data));
        }
        first.setDelta(joined(text.slice(0, start.caret.offset), first.delta()));
        Node &last = *pasted.back();
        // Measured after the head was joined on and before the tail is. `first` and `last` are the
        // same node when one block is pasted: "XY" into "abcd" at 2 gives "abXY" here, so the
        // caret goes to 4, and the text ends up as "abXYcd".
        const qsizetype caretOffset = last.textLength();
        const Delta tail = text.slice(start.caret.offset);
        if (last.hasDelta()) {
            last.setDelta(joined(last.delta(), tail));
            appendChildren(last, *current);
        } else if (!tail.isEmpty() || current->childCount() > 0) {
            // A last block without text cannot take the tail; it goes on in a paragraph of its own.
            auto rest = makeTextNode(QStringLiteral("paragraph"), tail);
            appendChildren(*rest, *current);
            pasted.push_back(std::move(rest));
        }

        std::vector<const Node *> inserted;
        for (const auto &block : pasted)
            inserted.push_back(block.get());
        transaction.deleteNodes(path);
        // The nodes are turned into JSON inside this call, so the clones may go when the lambda
        // ends, before the transaction is applied.
        transaction.insertNodes(path, inserted);
        NodePath lastPath = path;
        // Counts `blocks`, not `pasted`, so a paragraph added for the tail does not pull the caret
        // past the last pasted block.
        lastPath.last() += int(blocks.size()) - 1;
        transaction.selectionAfter = Selection::collapsed(lastPath, caretOffset);
    });
}

} // namespace quellory::editor
