#pragma once

// Whether the editor can show a block as its type is drawn. A document from the service, an older
// app or a paste may hold blocks whose data does not have the kinds the type needs; such a block is
// shown as the quiet "This block couldn't be shown." box, the rest of the document stays editable,
// and the block itself is never changed by the editor.

namespace quellory {

struct EditorKeyCommand;
namespace editor {
class Node;
}

// A known type whose data keys (and "align", "textDirection", "bgColor") have their kinds, and for
// the editor's own blocks what each needs to be drawn: a text for a code block, a callout, an item
// card and a toggle list; no text and no nested blocks for an image (its "url" a readable address),
// a task block (a "task_id") and the contents. A check that fails to read the block logs
// "ShapeCheckedBlockBuilder: unreadable <type>: <error>" and answers false.
bool blockIsShown(const editor::Node &block);

// Backspace at the start of the block after one shown as the box does nothing: the block's text would
// go into the box's hidden text, and the box's block must stay as it was read.
EditorKeyCommand keepUnreadableBlockCommand();

} // namespace quellory
