#pragma once

// The note editor's formatting bar over selected text: inline styles, the text style, quote, code
// and callout blocks, lists, "Make it a task", a link, a picture, a divider, text and highlight
// colours and clearing the formatting. Every action acts on the editor state as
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
// The same over selected text; at a caret, the style of the text typed there next.
void toggleStyleAtSelection(editor::EditorState &state, const char *key);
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
// "Code block" and "Callout": at a caret, a new block of that kind (a code block without a language,
// a callout with the default emoji) in place of an empty text block or after the caret's block,
// with the caret at its start; over selected text the selected blocks become that kind, or text
// again when the first one is that kind already.
void insertOrConvertToBlock(editor::EditorState &state, const QString &type);

// The colour menus' swatches in menu order, as stored ARGB values: the text colours (ink, its
// softer shades, the accent and the info colour taken from the palette of the appearance in use)
// and the highlights.
struct InlineColorSwatch {
    quint32 argb = 0;
    QString name;
};
std::vector<InlineColorSwatch> textColorSwatches(bool dark);
std::vector<InlineColorSwatch> highlightSwatches(bool dark);
// Every selected run carries the attribute ("font_color", "bg_color") with some value.
bool isColorActive(const editor::EditorState &state, const char *key);
// Sets the colour on the selected range of `selection` (the one remembered when the menu opened),
// or removes the attribute for none; nothing without a selection or for a caret.
void applyInlineColor(editor::EditorState &state, const std::optional<editor::Selection> &selection,
                      const char *key, std::optional<quint32> argb);

// A divider after the block where the selection starts, then an empty paragraph with the caret.
void insertDividerAfterSelection(editor::EditorState &state);
// The inline styles and links leave the selected range; the selected blocks (the caret's block for
// a caret) become paragraphs.
void clearFormatting(editor::EditorState &state);
// The selected to-dos that are not checked and have text.
std::vector<quint64> taskCandidatesIn(const editor::EditorState &state);

// The bar's buttons in their groups' order, as the selection stands: "bold", "italic", "underline",
// "strikethrough", "code", "textStyle", "quote", "codeBlock", "callout", "bulleted_list",
// "numbered_list", "todo_list", "makeTask" (when tasks can be made from a selected to-do), "link",
// "image" (when the window can pick a picture), "divider", "textColor", "highlight", "clear".
std::vector<ToolbarButton> toolbarButtons(const editor::EditorState &state, bool canMakeTasks,
                                          bool canInsertImages = false);
// Runs a button other than "makeTask", "link", "image" and the menus (which need the page); false
// for an unknown name.
bool runToolbarButton(editor::EditorState &state, const QString &name);

// Ctrl+B, Ctrl+I and Ctrl+U in an editable editor: over selected text the style goes on, or off where
// all of the selection has it; at a caret it goes on or off for the text typed next. It takes those
// keys ahead of the window's shortcuts (Ctrl+B is also the sidebar's) wherever the editor has the keys.
EditorKeyCommand inlineStyleKeyCommand();

} // namespace quellory
