#include "features/editor/public/document_replace.h"

#include <algorithm>

namespace quellory::editor {
namespace {

// Top-level blocks of the two copies that are equal from the start (`kept` at the front) and from
// the end (`keptAtEnd`), never overlapping.
struct KeptBlocks {
    int front = 0;
    int back = 0;
};

KeptBlocks keptBlocks(const Node &shown, const Node &replacement)
{
    const int shownCount = shown.childCount();
    const int newCount = replacement.childCount();
    const auto same = [&](int a, int b) { return nodeToJson(*shown.childAt(a)) == nodeToJson(*replacement.childAt(b)); };
    KeptBlocks kept;
    while (kept.front < std::min(shownCount, newCount) && same(kept.front, kept.front))
        ++kept.front;
    while (kept.back < std::min(shownCount, newCount) - kept.front &&
           same(shownCount - 1 - kept.back, newCount - 1 - kept.back))
        ++kept.back;
    return kept;
}

// The page's data keys of the replacement, with the ones it lacks cleared.
Json rootDataChanges(const Node &shown, const Node &replacement)
{
    Json changes = replacement.data();
    for (const auto &[key, value] : shown.data().items())
        if (!changes.contains(key))
            changes[key] = nullptr;
    return changes;
}

// Where `at` lands in the replaced document: a kept block at its new place, another one at the
// same place (the last block where there are fewer), its offset within the new text.
Position mappedPosition(const Position &at, const Document &replaced, const KeptBlocks &kept, int shownCount)
{
    const int newCount = replaced.root().childCount();
    if (at.path.empty())
        return at;
    NodePath path = at.path;
    if (path[0] >= shownCount - kept.back)
        path[0] += newCount - shownCount;
    path[0] = std::clamp(path[0], 0, newCount - 1);
    const Node *node = replaced.nodeAt(path);
    if (!node) {
        path = NodePath{path[0]};
        node = replaced.nodeAt(path);
    }
    return Position{path, std::clamp<qsizetype>(at.offset, 0, node->textLength())};
}

} // namespace

void replaceDocument(EditorState &state, const Document &replacement)
{
    const Node &shown = state.document().root();
    const int shownCount = shown.childCount();
    const KeptBlocks kept = keptBlocks(shown, replacement.root());
    const std::optional<Selection> before = state.selection();

    Transaction transaction = state.transaction();
    if (const Json page = rootDataChanges(shown, replacement.root()); page != shown.data())
        transaction.updateNodeData({}, page);
    const int replacedCount = shownCount - kept.front - kept.back;
    if (replacedCount > 0)
        transaction.deleteNodes({kept.front}, replacedCount);
    std::vector<Json> blocks;
    for (int i = kept.front; i < replacement.root().childCount() - kept.back; ++i)
        blocks.push_back(nodeToJson(*replacement.root().childAt(i)));
    if (!blocks.empty())
        transaction.insertNodeJson({kept.front}, std::move(blocks));
    if (before && replacement.root().childCount() > 0)
        transaction.selectionAfter = Selection{mappedPosition(before->start, replacement, kept, shownCount),
                                               mappedPosition(before->end, replacement, kept, shownCount)};
    transaction.options.recordUndo = false;
    state.apply(transaction);
    state.clearHistory();
}

} // namespace quellory::editor
