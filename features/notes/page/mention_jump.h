#pragma once

// The block a note's page opens on when it is reached from an item the note mentions.

#include <QString>

#include <optional>

namespace quellory::editor {
class Document;
class Node;
} // namespace quellory::editor

namespace quellory {

// The first block, in document order, holding a mention of the item `id` (or `id` in its text);
// failing that, with a `name`, the first whose text, or one of whose mentions or tags, has the
// name in it, whatever the case. Null when none.
const editor::Node *mentioningBlock(const editor::Document &document, const QString &id,
                                    const std::optional<QString> &name);

} // namespace quellory
