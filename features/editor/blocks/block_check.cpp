/*
 * Decides whether a block can be drawn as its type, and keeps Backspace from joining text into a
 * block that cannot. The public check wraps a strict predicate in a catch, so a block that throws
 * while being read counts as not shown and the error goes no further. The predicate tests what all
 * types share first, then what single types add. The key command asks the view about the row
 * before and does not run the check itself.
 */
#include "features/editor/blocks/block_check.h"

#include "features/editor/public/document_loading.h"
#include "features/editor/public/stored_document.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

using editor::Node;

// Present, a text, not empty and without control characters.
bool readableAddress(const Json &data)
{
    const auto url = data.find("url");
    if (url == data.end() || !url->is_string())
        return false;
    const QString text = jsonString(*url);
    // The scan covers the untrimmed text: "a.png" followed by a line feed is refused, although
    // trimming would have removed the line feed.
    return !text.trimmed().isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
}

bool drawable(const Node &block)
{
    if (!hasWellFormedData(block) || !hasWellFormedText(block))
        return false;
    const QString &type = block.type();
    if (type == BlockTypes::code || type == BlockTypes::callout || type == BlockTypes::itemCard ||
        type == BlockTypes::toggleList)
        return block.hasDelta();
    // An image with a good address still fails if another block is nested in it.
    const bool bare = !block.hasDelta() && block.childCount() == 0;
    if (type == BlockTypes::image)
        return bare && readableAddress(block.data());
    if (type == BlockTypes::task) {
        const auto id = block.data().find("task_id");
        return bare && id != block.data().end() && id->is_string() && !jsonString(*id).isEmpty();
    }
    if (type == BlockTypes::toc)
        return bare;
    // A type not named above passes on the shared checks alone.
    return true;
}

} // namespace

bool blockIsShown(const Node &block)
{
    try {
        return drawable(block);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("ShapeCheckedBlockBuilder: unreadable ") + block.type() +
                QStringLiteral(": ") + errorTypeName(error));
        return false;
    }
}

EditorKeyCommand keepUnreadableBlockCommand()
{
    return {QStringLiteral("keep a block that cannot be shown"),
            QStringLiteral("backspace"),
            [](BlockEditorView &view, const EditorKeyEvent &event) {
                // Only a cursor at 0 without a selection would join this row to the one before;
                // for any other press the command answers false and does not claim the key.
                if (event.key != Qt::Key_Backspace || event.cursor != 0 || event.rowHasSelection)
                    return false;
                return view.unreadable(view.textKeyBefore(event.rowKey));
            },
            {}};
}

} // namespace quellory
