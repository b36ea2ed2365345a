/*
 * Builds the menu of a block and carries out the entries that change the document. One table of
 * kinds drives both the "turn into" entries and the conversion, so a key offered by blockMenuItems
 * is found again by convertBlockToKind. runBlockMenuAction collects its steps in one transaction
 * and applies it with undo recorded. The two task entries are only offered here; their keys make
 * it return false.
 */
#include "features/notes/editor/block_menu.h"

#include "features/editor/public/callout_block.h"
#include "features/editor/public/item_card_block.h"
#include "features/editor/public/block_walk.h"

#include <algorithm>
#include <array>

namespace quellory {

namespace {

using editor::Node;
using editor::NodePath;

// A level of 0 means that the kind has none and matches by type alone.
struct BlockKind {
    const char *key;
    const char *label;
    const char *type;
    int level = 0;
};

// The order is that of the menu.
constexpr std::array<BlockKind, 10> kBlockKinds{{
    {"turnIntoText", "Text", "paragraph"},
    {"turnIntoHeading1", "Heading 1", "heading", 1},
    {"turnIntoHeading2", "Heading 2", "heading", 2},
    {"turnIntoHeading3", "Heading 3", "heading", 3},
    {"turnIntoBullet", "Bullet list", "bulleted_list"},
    {"turnIntoNumbered", "Numbered list", "numbered_list"},
    {"turnIntoTodo", "To-do list", "todo_list"},
    {"turnIntoToggle", "Toggle list", "toggle_list"},
    {"turnIntoQuote", "Quote", "quote"},
    {"turnIntoItemCard", "Item card", "item_card"},
}};

// A missing or non-numeric level counts as 0, which no heading kind has. Such a heading can still
// be converted, but none of its entries is marked as current.
int levelOf(const Node &block)
{
    const auto level = block.data().find("level");
    return level != block.data().end() && level->is_number() ? level->get<int>() : 0;
}

bool isConvertible(const Node &block)
{
    return std::ranges::any_of(kBlockKinds, [&](const BlockKind &kind) { return block.type() == QLatin1String(kind.type); });
}

// The first kind of the block's type (and, for a heading, its level).
const BlockKind *currentKind(const Node &block)
{
    for (const BlockKind &kind : kBlockKinds)
        if (block.type() == QLatin1String(kind.type) && (kind.level == 0 || kind.level == levelOf(block)))
            return &kind;
    return nullptr;
}

void applyRecorded(editor::EditorState &state, editor::Transaction &transaction)
{
    transaction.options.recordUndo = true;
    state.apply(transaction);
}

} // namespace

// The starting data of an empty block of the type. The level is used for headings alone.
Json freshBlockData(const QString &type, int level)
{
    if (type == u"heading")
        return Json{{"delta", Json::array()}, {"level", level}};
    if (type == u"todo_list")
        return Json{{"delta", Json::array()}, {"checked", false}};
    if (type == u"toggle_list")
        return Json{{"delta", Json::array()}, {"collapsed", false}};
    if (type == u"item_card")
        return freshItemCardData();
    if (type == u"callout")
        return freshCalloutData();
    return Json{{"delta", Json::array()}};
}

// Lays what survives a conversion over the fresh data: the text, the background colour, the text
// direction and the children. Anything else belongs to the old type and is left behind, such as
// "checked" when a to-do becomes a quote.
Json convertedBlock(const Node &block, const QString &type, Json fresh)
{
    if (block.hasDelta())
        fresh["delta"] = block.data().at("delta");
    for (const char *kept : {"bgColor", "textDirection"})
        if (block.data().contains(kept))
            fresh[kept] = block.data().at(kept);
    Json converted{{"type", type.toStdString()}, {"data", std::move(fresh)}};
    if (block.childCount() > 0) {
        Json children = Json::array();
        for (const auto &child : block.children())
            children.push_back(nodeToJson(*child));
        converted["children"] = std::move(children);
    }
    return converted;
}

bool isTaskableTodo(const Node &block)
{
    if (block.type() != u"todo_list")
        return false;
    const auto checked = block.data().find("checked");
    // A to-do whose "checked" is missing or not a boolean counts as open.
    const bool done = checked != block.data().end() && checked->is_boolean() && checked->get<bool>();
    return !done && !block.delta().plainText().trimmed().isEmpty();
}

std::vector<const Node *> taskableTodosOf(const Node &root)
{
    std::vector<const Node *> todos;
    for (const BlockAtDepth &entry : blocksWithDepth(root))
        if (isTaskableTodo(*entry.block))
            todos.push_back(entry.block);
    return todos;
}

std::vector<BlockMenuItem> blockMenuItems(const Node &block, bool canMakeTasks)
{
    std::vector<BlockMenuItem> items;
    if (canMakeTasks && isTaskableTodo(block)) {
        // The count covers the whole document, so the walk goes up to the topmost node first.
        const Node *root = &block;
        while (root->parent())
            root = root->parent();
        // A to-do inside a table is not among the document's.
        const std::size_t count = taskableTodosOf(*root).size();
        if (count > 0)
            items.push_back({QStringLiteral("makeTask"), QStringLiteral("Make it a task")});
        // With a single to-do this entry would do the same as the one above.
        if (count >= 2)
            items.push_back({QStringLiteral("makeAllTasks"),
                             QStringLiteral("Make all ") + QString::number(count) + QStringLiteral(" to-dos tasks")});
    }
    if (isConvertible(block)) {
        const BlockKind *current = currentKind(block);
        // Kinds are compared by their place in the table, so at most one entry is marked, and a
        // level 2 heading marks "Heading 2" alone.
        for (const BlockKind &kind : kBlockKinds)
            items.push_back({QLatin1String(kind.key), QLatin1String(kind.label), false, current == &kind});
    }
    items.push_back({QStringLiteral("moveUp"), QStringLiteral("Move up")});
    items.push_back({QStringLiteral("moveDown"), QStringLiteral("Move down")});
    items.push_back({QStringLiteral("duplicate"), QStringLiteral("Duplicate")});
    items.push_back({QStringLiteral("delete"), QStringLiteral("Delete"), true});
    return items;
}

// None for a key outside the table, which is how runBlockMenuAction knows to try its other
// actions.
std::optional<Json> convertBlockToKind(const QString &key, const Node &block)
{
    const auto kind = std::ranges::find_if(kBlockKinds, [&](const BlockKind &k) { return key == QLatin1String(k.key); });
    if (kind == kBlockKinds.end())
        return std::nullopt;
    const QString type = QLatin1String(kind->type);
    // A card chosen for a card keeps its label, example, icon and colour.
    if (type == block.type() && type == u"item_card")
        return convertedBlock(block, type, block.data());
    return convertedBlock(block, type, freshBlockData(type, kind->level));
}

bool runBlockMenuAction(editor::EditorState &state, const Node &block, const QString &key)
{
    // Copied before anything changes, as the steps below are all worked out from the block's
    // original place.
    const NodePath at = block.path();
    editor::Transaction transaction = state.transaction();
    if (const std::optional<Json> converted = convertBlockToKind(key, block)) {
        transaction.insertNodeJson(at, {*converted});
        // The insert pushes the old block one place down: with the block at index 2, the new one
        // takes 2 and the old one is deleted at 3.
        transaction.deleteNodes(editor::nextSiblingPath(at));
    } else if (key == u"moveUp" || key == u"moveDown") {
        // A block without a parent gets a count of 0, so either direction is refused below.
        const int index = block.parent() ? block.indexInParent() : 0;
        const int count = block.parent() ? block.parent()->childCount() : 0;
        const int target = key == u"moveUp" ? index - 1 : index + 1;
        if (target < 0 || target >= count)
            return false;
        // The move goes in front of the node at `to`: one further down for a move down.
        NodePath to = at;
        // Among three blocks, moving index 1 down gives target 2 and goes in front of 3, the end;
        // moving it up goes in front of 0.
        to.back() = key == u"moveUp" ? target : target + 1;
        transaction.moveNode(at, to);
    } else if (key == u"duplicate") {
        transaction.insertNodeJson(editor::nextSiblingPath(at), {nodeToJson(block)});
    } else if (key == u"delete") {
        transaction.deleteNodes(at);
        // The document never goes without a block.
        if (at.size() == 1 && block.parent() && block.parent()->childCount() == 1)
            transaction.insertNodeJson(at, {Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array()}}}}});
    } else {
        return false;
    }
    // Both steps of a conversion, or of deleting the last block, are applied together as one
    // transaction.
    applyRecorded(state, transaction);
    return true;
}

} // namespace quellory
