#pragma once

// The block action menu of the note editor: turn a text block into another kind, make to-dos into
// tasks, move the block among its siblings, duplicate or delete it. Each edit is one undo step.

#include "platform/editor/editor_state.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct BlockMenuItem {
    QString key;
    QString label;
    bool destructive = false;
    // The turn-into entry of the block's own kind.
    bool selected = false;
    friend bool operator==(const BlockMenuItem &, const BlockMenuItem &) = default;
};

// A to-do that is not checked and has text besides blanks.
bool isTaskableTodo(const editor::Node &block);
// Every taskable to-do in document order, nested ones too, none inside a table.
std::vector<const editor::Node *> taskableTodosOf(const editor::Node &root);

// "makeTask" and, with two or more taskable to-dos in the document, "makeAllTasks" ("Make all <n>
// to-dos tasks") for a taskable to-do when tasks can be made; the turn-into entries (the basic
// kinds and "Item card") for a text block of one of those kinds; then "moveUp", "moveDown",
// "duplicate" and the destructive "delete".
std::vector<BlockMenuItem> blockMenuItems(const editor::Node &block, bool canMakeTasks);

// The data a fresh block of the type starts with: an empty text, "level" for a heading, "checked"
// false for a to-do, "collapsed" false for a toggle, "label" "Label" for an item card.
Json freshBlockData(const QString &type, int level = 0);
// `block` as a block of `type`: `fresh` with the old text, "bgColor" and "textDirection", and
// copies of the old children.
Json convertedBlock(const editor::Node &block, const QString &type, Json fresh);

// The block that replaces `block` turned into the kind of a turn-into key ("turnIntoHeading2"): a
// fresh block of the kind with the old text, "bgColor" and "textDirection", and copies of its
// children. None for another key.
std::optional<Json> convertBlockToKind(const QString &key, const editor::Node &block);

// Applies a turn-into, "moveUp", "moveDown", "duplicate" or "delete" to the block as one recorded
// transaction. False (and nothing applied) for another key or a move past either end.
bool runBlockMenuAction(editor::EditorState &state, const editor::Node &block, const QString &key);

} // namespace quellory
