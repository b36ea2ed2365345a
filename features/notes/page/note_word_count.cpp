#include "features/notes/page/note_word_count.h"

#include "features/editor/public/plain_text.h"

#include <algorithm>
#include <utility>

namespace quellory {

int wordCount(const QString &plainText)
{
    // A word is any run of characters between white space ("!!!" is one). A surrogate is never
    // white space, so the code units can be read one by one.
    int count = 0;
    bool inWord = false;
    for (const QChar unit : plainText) {
        const bool space = unit.isSpace();
        count += !space && !inWord;
        inWord = !space;
    }
    return count;
}

NoteWordCount::NoteWordCount(editor::EditorState &state, QObject *parent) : QObject(parent), m_state(&state)
{
    connect(&state, &editor::EditorState::transactionApplied, this, [this](const editor::TransactionEvent &event) {
        if (event.phase == editor::TransactionEvent::Phase::Before)
            forgetTouched(*event.operations);
    });
}

int NoteWordCount::count()
{
    const auto &blocks = m_state->document().root().children();
    if (m_total) {
        for (const int place : std::exchange(m_recount, {}))
            if (place < int(blocks.size()))
                *m_total += countBlock(*blocks[size_t(place)]);
        return *m_total;
    }
    // Blocks deleted since are let go once they outnumber those shown.
    if (m_blocks.size() > 2 * blocks.size() + 64) {
        std::unordered_map<quint64, int> kept;
        for (const auto &block : blocks)
            if (const auto found = m_blocks.find(block->id()); found != m_blocks.end())
                kept.insert(*found);
        m_blocks = std::move(kept);
    }
    int total = 0;
    for (const auto &block : blocks)
        total += countBlock(*block);
    m_total = total;
    return total;
}

int NoteWordCount::countBlock(const editor::Node &block)
{
    if (const auto found = m_blocks.find(block.id()); found != m_blocks.end())
        return found->second;
    // Each block's text ends in white space before the next one's, so the words of the whole are
    // the sum of the blocks' words.
    QString text;
    appendBlockPlainText(editor::nodeToJson(block), text, true);
    const int words = wordCount(text);
    m_blocks.emplace(block.id(), words);
    return words;
}

namespace {

bool keepsBlocksInPlace(const editor::Operation &operation)
{
    using Kind = editor::Operation::Kind;
    if (operation.kind == Kind::MoveNode)
        return false;
    return operation.path.size() != 1 || (operation.kind != Kind::InsertNodes && operation.kind != Kind::DeleteNodes);
}

} // namespace

void NoteWordCount::forgetInPlace(const std::vector<editor::Operation> &operations)
{
    const auto &blocks = m_state->document().root().children();
    for (const editor::Operation &operation : operations) {
        if (operation.path.isEmpty())
            continue; // the page's own data holds no text
        const int at = operation.path.first();
        if (at < 0 || at >= int(blocks.size()))
            continue;
        // A block not held is one m_total leaves out already (or m_total is not kept).
        if (const auto found = m_blocks.find(blocks[size_t(at)]->id()); found != m_blocks.end()) {
            if (m_total) {
                *m_total -= found->second;
                m_recount.push_back(at);
            }
            m_blocks.erase(found);
        }
    }
}

void NoteWordCount::forgetTouched(const std::vector<editor::Operation> &operations)
{
    using Kind = editor::Operation::Kind;
    if (std::ranges::all_of(operations, keepsBlocksInPlace)) {
        forgetInPlace(operations);
        return;
    }
    m_total.reset();
    m_recount.clear();
    // The top-level blocks as each operation finds them: the ones before it may have put blocks in,
    // taken them out or moved them. Blocks put in are new nodes, counted when first asked for.
    std::vector<quint64> blocks;
    for (const auto &block : m_state->document().root().children())
        blocks.push_back(block->id());
    const auto inRange = [&](int index) { return index >= 0 && index <= int(blocks.size()); };
    for (const editor::Operation &operation : operations) {
        const editor::NodePath &path = operation.path;
        if (path.isEmpty())
            continue; // the page's own data holds no text
        const int at = path.first();
        const bool topLevel = path.size() == 1;
        if (operation.kind == Kind::MoveNode) {
            const editor::NodePath to = editor::movedNodePath(path, operation.target);
            // A block moved among the top-level ones keeps its words; one moved into or out of
            // another block changes two of them.
            if (!topLevel || to.size() != 1 || !inRange(at) || at == int(blocks.size())) {
                m_blocks.clear();
                return;
            }
            const quint64 moved = blocks[size_t(at)];
            blocks.erase(blocks.begin() + at);
            blocks.insert(blocks.begin() + std::clamp(to.first(), 0, int(blocks.size())), moved);
        } else if (topLevel && operation.kind == Kind::InsertNodes && inRange(at)) {
            blocks.insert(blocks.begin() + at, operation.nodes.size(), 0);
        } else if (topLevel && operation.kind == Kind::DeleteNodes && inRange(at)) {
            blocks.erase(blocks.begin() + at, blocks.begin() + std::min(at + operation.count, int(blocks.size())));
        } else if (at >= 0 && at < int(blocks.size())) {
            m_blocks.erase(blocks[size_t(at)]);
        }
    }
}

} // namespace quellory
