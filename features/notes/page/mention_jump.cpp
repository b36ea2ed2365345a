/*
 * Finds the block of a note that refers to a given item, so that a page can open at it. The search
 * walks the document tree depth first in up to two passes: the first looks for the id in mention
 * embeds or plain text, and the second, run only when the first finds nothing, looks for the name
 * in text, mentions and tags. A match by id therefore wins even when a block higher up holds the
 * name.
 */
#include "features/notes/page/mention_jump.h"

#include "platform/editor/node.h"

#include <functional>

namespace quellory {

namespace {

using editor::Node;

QString embedField(const Json &attributes, const char *embed, const char *field)
{
    if (!attributes.is_object())
        return {};
    const auto found = attributes.find(embed);
    if (found == attributes.end() || !found->is_object())
        return {};
    const auto value = found->find(field);
    return value != found->end() && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                                       : QString();
}

// The first block with text, depth first, that `matches`.
const Node *firstBlock(const Node &parent, const std::function<bool(const Node &)> &matches)
{
    // The block's own text is tested before its children, so a parent comes ahead of the blocks
    // nested in it. The hasDelta check also lets the predicates call delta() without checking.
    for (const auto &child : parent.children()) {
        if (child->hasDelta() && matches(*child))
            return child.get();
        if (const Node *inside = firstBlock(*child, matches))
            return inside;
    }
    return nullptr;
}

bool anyInsert(const Node &block, const std::function<bool(const Json &attributes)> &matches)
{
    const editor::Delta text = block.delta();
    for (const editor::DeltaOp &op : text.ops())
        if (op.isInsert() && matches(op.attributes))
            return true;
    return false;
}

} // namespace

const Node *mentioningBlock(const editor::Document &document, const QString &id, const std::optional<QString> &name)
{
    const Node &root = document.root();
    // An empty id has to skip this pass: embedField answers an empty string for an op without a
    // mention, which would equal it, and contains() is true for an empty string.
    if (!id.isEmpty()) {
        if (const Node *block = firstBlock(root, [&](const Node &node) {
                return anyInsert(node, [&](const Json &a) { return embedField(a, "mention", "id") == id; }) ||
                       node.delta().plainText().contains(id);
            }))
            return block;
    }
    if (!name || name->isEmpty())
        return nullptr;
    const auto named = [&](const QString &text) { return text.contains(*name, Qt::CaseInsensitive); };
    return firstBlock(root, [&](const Node &node) {
        return named(node.delta().plainText()) || anyInsert(node, [&](const Json &a) {
                   return named(embedField(a, "mention", "name")) || named(embedField(a, "tag", "name"));
               });
    });
}

} // namespace quellory
