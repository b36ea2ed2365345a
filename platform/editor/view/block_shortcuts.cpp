/*
 * Looks up the block kind a typed prefix stands for and, in a second function that does not call
 * the first, swaps a block for one of a given kind through a single transaction on the editor
 * state.
 */
#include "platform/editor/view/block_shortcuts.h"

namespace quellory::editor {

void replaceBlockAfterPrefix(EditorState &state, const Node &block, qsizetype prefixLength, const QString &type,
                             Json data)
{
    const Delta text = block.delta();
    // The clamp lets a prefix longer than the text leave an empty delta; with "## Plan" and a
    // prefix length of 3, "Plan" stays.
    Json blockData{{"delta", text.slice(std::min(prefixLength, text.length())).toJson()}};
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "delta")
            blockData[it.key()] = it.value();
    std::vector<Json> placed{Json{{"type", type.toStdString()}, {"data", std::move(blockData)}}};
    for (const auto &child : block.children())
        placed.push_back(nodeToJson(*child));
    const NodePath path = block.path();
    Transaction transaction = state.transaction();
    // The old node goes first, so the insertion at the same path puts the new block where it
    // stood, with its former children right after it.
    transaction.deleteNodes(path);
    transaction.insertNodeJson(path, std::move(placed));
    transaction.selectionAfter = Selection::collapsed(path, 0);
    state.apply(transaction);
}

std::optional<ShortcutBlock> markdownShortcutBlock(const QString &prefix)
{
    if (prefix == QLatin1String("#") || prefix == QLatin1String("##") || prefix == QLatin1String("###"))
        return ShortcutBlock{QStringLiteral("heading"), Json{{"level", prefix.size()}}};
    if (prefix == QLatin1String("-") || prefix == QLatin1String("*"))
        return ShortcutBlock{QStringLiteral("bulleted_list"), Json::object()};
    if (prefix == QLatin1String("1."))
        return ShortcutBlock{QStringLiteral("numbered_list"), Json::object()};
    if (prefix == QLatin1String("[]"))
        return ShortcutBlock{QStringLiteral("todo_list"), Json{{"checked", false}}};
    return std::nullopt;
}

} // namespace quellory::editor
