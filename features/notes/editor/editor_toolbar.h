#pragma once

// The note editor's formatting bar over selected text: inline styles, quote and list blocks, "Make it
// a task", a link, a divider and clearing the formatting. Every action acts on the editor state as
// it is when the button is pressed.

#include "platform/editor/editor_state.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct EditorKeyCommand;

struct ToolbarButton {
    QString name;
    // The tooltip.
    QString label;
    bool active = false;
    // What the button shows when it says more than its icon ("H2", "Aa"); empty: its icon.
    QString face;
    friend bool operator==(const ToolbarButton &, const ToolbarButton &) = default;
};

// Every selected run has the inline attribute (and no selected block's part is empty); false for a
// missing or collapsed selection.
bool isAttributeActive(const editor::EditorState &state, const char *key);
// Sets the attribute on the selected range, or removes it when it is active there already.
void toggleAttribute(editor::EditorState &state, const char *key);
// The type of the block where the selection starts; empty without a selection.
QString caretBlockType(const editor::EditorState &state);
// Every selected block becomes `type` ("paragraph" when the first one is `type` already), keeping its
// text, "bgColor", "textDirection" and children, in one step that keeps the selection.
void convertSelectionTo(editor::EditorState &state, const QString &type);
// The whole-number "level" of the heading where the selection starts; none for another block.
std::optional<int> headingLevelAtStart(const editor::EditorState &state);
// The text style button's face: "H1", "H2" or "H3" for a heading of that level, else "Aa".
QString textStyleFace(const editor::EditorState &state);
// The text style menu's rows: "paragraph" ("Normal"), "heading1" … "heading3" ("Heading 1" …), the
// row of the block where the selection starts marked.
struct TextStyleRow {
    QString value;
    QString label;
    bool marked = false;
};
std::vector<TextStyleRow> textStyleRows(const editor::EditorState &state);
// Every block of `selection` (remembered when the menu opened) becomes the style's block, keeping its
// text, "bgColor", "textDirection" and children; nothing without a selection or for another value.
void applyTextStyle(editor::EditorState &state, const std::optional<editor::Selection> &selection,
                    const QString &value);
// A divider after the block where the selection starts, then an empty paragraph with the caret.
void insertDividerAfterSelection(editor::EditorState &state);
// The inline styles and links leave the selected range; the selected blocks (the caret's block for
// a caret) become paragraphs.
void clearFormatting(editor::EditorState &state);
// The selected to-dos that are not checked and have text.
std::vector<quint64> taskCandidatesIn(const editor::EditorState &state);

// The bar's buttons in their groups' order, as the selection stands: "bold", "italic", "underline",
// "strikethrough", "code", "textStyle", "quote", "bulleted_list", "numbered_list", "todo_list", "makeTask"
// (when tasks can be made from a selected to-do), "link", "divider", "clear".
std::vector<ToolbarButton> toolbarButtons(const editor::EditorState &state, bool canMakeTasks);
// Runs a button other than "makeTask" and "link" (which need the page); false for an unknown name.
bool runToolbarButton(editor::EditorState &state, const QString &name);

// Ctrl+B, Ctrl+I and Ctrl+U over selected text in an editable editor: the style goes on, or off where
// all of the selection has it. It takes those keys ahead of the window's shortcuts (Ctrl+B is also the
// sidebar's).
EditorKeyCommand inlineStyleKeyCommand();

} // namespace quellory
