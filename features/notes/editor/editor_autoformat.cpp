/*
 * Builds the note's own key commands, each a name, a key and a handler that takes the view and the
 * key event. A handler asks caretBlock for the block to work on, then tests its type and, for the
 * two marker rules, the text before the caret. It returns false with nothing changed when its rule
 * does not fit, and true once it has edited the block through the view or, for a toggle with text,
 * through a transaction.
 */
#include "features/notes/editor/editor_autoformat.h"

#include "features/editor/public/code_block.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/toggle_lists.h"

#include <array>

namespace quellory {

namespace {

using editor::Node;

bool isEnter(const EditorKeyEvent &event)
{
    return event.key == Qt::Key_Return || event.key == Qt::Key_Enter;
}

// The block at the caret of a key typed with nothing selected in an editable note.
const Node *caretBlock(BlockEditorView &view, const EditorKeyEvent &event)
{
    // With a selection, a control key or a read-only note there is no block, so the rules built on
    // this function decline the key.
    const Node *block = !event.rowHasSelection && !event.control() && !view.readOnly() ? view.nodeForKey(event.rowKey)
                                                                                       : nullptr;
    return block && block->hasDelta() ? block : nullptr;
}

QString textBeforeCaret(const Node &block, const EditorKeyEvent &event)
{
    // The key being handled is not in the text yet: at the third backtick this gives two, and that
    // is what the rule compares with.
    return block.delta().plainText().left(event.cursor);
}

bool quotable(const QString &type)
{
    static const std::array<QLatin1String, 6> types{QLatin1String("paragraph"),     QLatin1String("heading"),
                                                    QLatin1String("bulleted_list"), QLatin1String("numbered_list"),
                                                    QLatin1String("todo_list"),     QLatin1String("toggle_list")};
    return std::ranges::find(types, type) != types.end();
}

// Enter at `caret` of a toggle list with text: an empty toggle becomes a paragraph (its blocks move
// up after it); a collapsed one gets a new toggle below for the text after the caret; an open one
// gets that text as a paragraph at the top of its blocks.
void splitToggle(BlockEditorView &view, const Node &toggle, qsizetype caret)
{
    if (toggle.textLength() == 0) {
        view.replaceBlock(toggle, 0, QStringLiteral("paragraph"), Json::object());
        return;
    }
    editor::EditorState &state = view.state();
    const editor::NodePath path = toggle.path();
    // Taken before the transaction cuts it from the toggle. With "abcdef" and the caret at 2, rest
    // is "cdef" and the deletion below covers 4 characters from 2.
    const editor::Delta rest = toggle.delta().slice(caret);
    const bool collapsed = editor::storedToggleCollapsed(toggle);
    // For a toggle at path 2 the new block goes to 3 when collapsed, and to 2, 0 when open, ahead
    // of the children already there.
    const editor::NodePath placed = collapsed ? editor::nextSiblingPath(path) : editor::NodePath(path) << 0;
    editor::Transaction transaction = state.transaction();
    transaction.deleteText(path, caret, toggle.textLength() - caret);
    if (collapsed)
        transaction.insertNode(placed, *editor::makeTextNode(QStringLiteral("toggle_list"), rest, Json{{"collapsed", false}}));
    else
        transaction.insertNode(placed, *editor::makeTextNode(QStringLiteral("paragraph"), rest));
    transaction.selectionAfter = editor::Selection::collapsed(placed, 0);
    state.apply(transaction);
    // Looked up by path after the apply, because the caret needs the key of the node that is now
    // in the document.
    if (const Node *made = state.document().nodeAt(placed))
        view.moveCaretTo(BlockEditorView::keyOf(*made), 0);
}

} // namespace

std::vector<EditorKeyCommand> noteAutoformatCommands()
{
    return {
        {QStringLiteral("insert new line in toggle list"), QStringLiteral("enter"),
         [](BlockEditorView &view, const EditorKeyEvent &event) {
             const Node *toggle = isEnter(event) && !event.shift() ? caretBlock(view, event) : nullptr;
             if (!toggle || !editor::isToggleList(*toggle))
                 return false;
             // The clamp keeps the length deleted in splitToggle from going negative when the
             // event's cursor lies past the text.
             splitToggle(view, *toggle, std::min<qsizetype>(event.cursor, toggle->textLength()));
             return true;
         }},
        {QStringLiteral("format three backticks to code block"), QStringLiteral("`"),
         [](BlockEditorView &view, const EditorKeyEvent &event) {
             const Node *block = event.text == QLatin1String("`") ? caretBlock(view, event) : nullptr;
             if (!block || block->type() != QLatin1String("paragraph") || textBeforeCaret(*block, event) != QLatin1String("``"))
                 return false;
             view.replaceBlock(*block, 2, QStringLiteral("code"), freshCodeBlockData());
             return true;
         }},
        {QStringLiteral("format greater-than to quote"), QStringLiteral("space"),
         [](BlockEditorView &view, const EditorKeyEvent &event) {
             const Node *block = event.key == Qt::Key_Space ? caretBlock(view, event) : nullptr;
             if (!block || !quotable(block->type()) || textBeforeCaret(*block, event) != QLatin1String(">"))
                 return false;
             view.replaceBlock(*block, 1, QStringLiteral("quote"), Json::object());
             return true;
         }},
    };
}

} // namespace quellory
