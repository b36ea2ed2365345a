/*
 * Answers what the formatting bar should show for the current selection and turns its buttons into
 * edits of the note. toolbarButtons gathers the names, labels and active marks from the query
 * functions, and runToolbarButton maps a pressed button's name back to an edit. Nothing is kept
 * here between calls: each function reads the selection from the editor state it is given, or
 * takes one remembered by the caller. An edit to the document collects its changes in a single
 * transaction, sets the selection to hold afterwards and applies it once. Block conversions go
 * through insert and delete steps whose order matters, since each step shifts the paths of later
 * siblings.
 */
#include "features/notes/editor/editor_toolbar.h"

#include "features/editor/public/callout_block.h"
#include "features/notes/editor/block_menu.h"
#include "features/notes/editor/editor_slash_menu.h"
#include "features/notes/editor/selected_text.h"
#include "platform/editor/inline_color.h"
#include "platform/editor/view/block_editor_view.h"
#include "ui/theme/app_palette.h"
#include "ui/theme/layout_tokens.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace quellory {

namespace {

using editor::Node;

// Each entry is both a button name and the attribute key stored in the text, so runToolbarButton
// can pass a match straight to toggleAttribute. "code" here is the inline style; the block's
// button is "codeBlock".
constexpr std::array kInlineStyles{"bold", "italic", "underline", "strikethrough", "code"};
// Takes in the colours and the link as well as the inline styles; an attribute that
// clearFormatting should remove from text has to be listed here.
constexpr std::array kClearedAttributes{"bold", "italic", "underline", "strikethrough", "code", "font_color", "bg_color", "href"};

// Normalized, so a selection dragged backwards gives the same start and end as one dragged
// forwards. A caret counts as no range.
std::optional<editor::Selection> rangeOf(const editor::EditorState &state)
{
    const auto &selection = state.selection();
    if (!selection || selection->isCollapsed())
        return std::nullopt;
    return selection->normalized();
}

// The selected blocks, or the caret's block for a caret.
std::vector<Node *> blocksOf(const editor::EditorState &state)
{
    return state.selection() ? state.nodesIn(*state.selection()) : std::vector<Node *>{};
}

// Each new block goes in at the old one's path, which pushes the old block one place on, and then
// that next place is deleted. For a block at [2], the new one lands at [2], the old one moves to
// [3] and [3] is removed. Deleting at the first path instead would remove the new block.
void replaceBlocks(editor::EditorState &state, const std::vector<Node *> &blocks, const QString &type,
                   int level = 0)
{
    editor::Transaction transaction = state.transaction();
    // From the last, so the paths of the earlier ones stay put.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const editor::NodePath at = (*it)->path();
        transaction.insertNodeJson(at, {convertedBlock(**it, type, freshBlockData(type, level))});
        transaction.deleteNodes(editor::nextSiblingPath(at));
    }
    // The replacements sit at the same paths as the blocks they replace, so the selection can be
    // carried over as it is.
    transaction.selectionAfter = state.selection();
    state.apply(transaction);
}

} // namespace

// One run without the attribute settles the answer. With "ab" bold and "c" plain the result is
// false, so a toggle makes all three letters bold rather than clearing them. The stored value must
// be exactly true; a string or a number does not count.
bool isAttributeActive(const editor::EditorState &state, const char *key)
{
    const std::optional<editor::Selection> range = rangeOf(state);
    if (!range)
        return false;
    for (const SelectedText &part : selectedTextIn(state, *range)) {
        if (part.to <= part.from)
            return false;
        const editor::Delta selected = part.block->delta().slice(part.from, part.to);
        for (const editor::DeltaOp &op : selected.ops()) {
            const bool on = op.attributes.is_object() && op.attributes.contains(key) && op.attributes[key] == true;
            if (!on)
                return false;
        }
    }
    return true;
}

void toggleAttribute(editor::EditorState &state, const char *key)
{
    const std::optional<editor::Selection> range = rangeOf(state);
    if (!range)
        return;
    // A null value tells formatText to remove the attribute. It is worked out once for the whole
    // range, before any change, so all parts go the same way.
    const Json value = isAttributeActive(state, key) ? Json() : Json(true);
    editor::Transaction transaction = state.transaction();
    for (const SelectedText &part : selectedTextIn(state, *range))
        if (part.block->hasDelta() && part.to > part.from)
            transaction.formatText(part.block->path(), part.from, part.to - part.from, Json{{key, value}});
    transaction.selectionAfter = state.selection();
    state.apply(transaction);
}

// A missing selection also goes to toggleAttribute, which does nothing without a range. The caret
// path leaves the document alone and opens no transaction.
void toggleStyleAtSelection(editor::EditorState &state, const char *key)
{
    const std::optional<editor::Selection> &selection = state.selection();
    if (!selection || !selection->isCollapsed()) {
        toggleAttribute(state, key);
        return;
    }
    // At a caret the style goes on (or off) for the text typed next.
    const editor::Position caret = selection->end;
    // Starts from the attributes that typing here would get anyway, so the other styles survive.
    // With {"bold": true}, toggling italic gives both, and toggling bold after that leaves italic
    // alone.
    Json attributes = state.typedTextAttributes(caret);
    // The lookup by key below works only on a JSON object, so anything else becomes an empty one
    // first.
    if (!attributes.is_object())
        attributes = Json::object();
    if (attributes.value(key, false) == Json(true))
        attributes.erase(key);
    else
        attributes[key] = true;
    state.setPendingTypedAttributes(caret, std::move(attributes));
}

// Goes by the upper end of the selection, whichever way it was made. The result is also empty when
// the path leads to no block.
QString caretBlockType(const editor::EditorState &state)
{
    if (!state.selection())
        return {};
    const Node *block = state.document().root().descendant(state.selection()->normalized().start.path);
    return block ? block->type() : QString();
}

// The first block decides for all of them. With a quote followed by a paragraph, asking for
// "quote" turns both into paragraphs; with the paragraph first, both become quotes.
void convertSelectionTo(editor::EditorState &state, const QString &type)
{
    const std::vector<Node *> blocks = blocksOf(state);
    if (blocks.empty())
        return;
    replaceBlocks(state, blocks, caretBlockType(state) == type ? QStringLiteral("paragraph") : type);
}

std::optional<int> headingLevelAtStart(const editor::EditorState &state)
{
    if (!state.selection() || caretBlockType(state) != u"heading")
        return std::nullopt;
    // The type check above has already found a block at this path, so the pointer is not null
    // here.
    const Node *block = state.document().root().descendant(state.selection()->normalized().start.path);
    const auto level = block->data().find("level");
    if (level == block->data().end() || !level->is_number_integer())
        return std::nullopt;
    // Clamped before narrowing, so an oversized level cannot wrap into a small one: 2^40 becomes
    // INT_MAX, where a plain cast would give 0.
    return int(std::clamp<qint64>(level->get<qint64>(), INT_MIN, INT_MAX));
}

// A heading of level 4 shows "Aa" here, yet toolbarButtons still marks the button active, because
// that mark asks only whether there is a level.
QString textStyleFace(const editor::EditorState &state)
{
    const std::optional<int> level = headingLevelAtStart(state);
    return level && *level >= 1 && *level <= 3 ? QStringLiteral("H") + QString::number(*level)
                                               : QStringLiteral("Aa");
}

// "Normal" is marked whenever no heading level is found, so a quote or a list marks it too. A
// heading of level 5 marks no row.
std::vector<TextStyleRow> textStyleRows(const editor::EditorState &state)
{
    const std::optional<int> level = headingLevelAtStart(state);
    std::vector<TextStyleRow> rows{{QStringLiteral("paragraph"), QStringLiteral("Normal"), !level}};
    for (int heading = 1; heading <= 3; ++heading)
        rows.push_back({QStringLiteral("heading") + QString::number(heading),
                        QStringLiteral("Heading ") + QString::number(heading), level == heading});
    return rows;
}

// The blocks come from the remembered selection, while replaceBlocks keeps the state's own
// selection. Unlike convertSelectionTo this does not toggle: choosing "heading2" on such a heading
// leaves it a heading.
void applyTextStyle(editor::EditorState &state, const std::optional<editor::Selection> &selection,
                    const QString &value)
{
    if (!selection)
        return;
    const std::vector<Node *> blocks = state.nodesIn(*selection);
    if (blocks.empty())
        return;
    // The size and last character checks admit just "heading1" to "heading3", and that last digit
    // is the level, so "heading2" passes 2.
    if (value == u"paragraph")
        replaceBlocks(state, blocks, value);
    else if (value.startsWith(u"heading") && value.size() == 8 && value.back() >= u'1' &&
             value.back() <= u'3')
        replaceBlocks(state, blocks, QStringLiteral("heading"), value.back().digitValue());
}

// Over a range this converts, with the toggle of convertSelectionTo. At a caret it inserts, and
// the caret block's text is not carried into the new block.
void insertOrConvertToBlock(editor::EditorState &state, const QString &type)
{
    const std::optional<editor::Selection> &selection = state.selection();
    if (!selection)
        return;
    if (!selection->isCollapsed()) {
        convertSelectionTo(state, type);
        return;
    }
    const Node *block = state.document().nodeAt(selection->end.path);
    if (!block)
        return;
    Json data = type == u"callout" ? freshCalloutData() : Json{{"delta", Json::array()}};
    if (block->data().contains("textDirection"))
        data["textDirection"] = block->data().at("textDirection");
    // A block without text content, such as a divider, is not treated as empty and stays in place;
    // the new block then goes after it.
    const bool replaces = block->hasDelta() && block->textLength() == 0;
    const editor::NodePath at = selection->end.path;
    // With the caret in an empty block at [4], that block is deleted and the new one takes [4];
    // with text in it, the new one goes to [5]. The deletion has to come before the insertion, or
    // it would remove the new block.
    const editor::NodePath placed = replaces ? at : editor::nextSiblingPath(at);
    editor::Transaction transaction = state.transaction();
    if (replaces)
        transaction.deleteNodes(at);
    transaction.insertNodeJson(placed, {Json{{"type", type.toStdString()}, {"data", std::move(data)}}});
    transaction.selectionAfter = editor::Selection::collapsed(placed, 0);
    state.apply(transaction);
}

// The entries taken from the palette follow `dark`; the literal ones are the same in both
// appearances.
std::vector<InlineColorSwatch> textColorSwatches(bool dark)
{
    const AppPalette &palette = dark ? AppPalette::dark() : AppPalette::light();
    return {{palette.ink.value, QStringLiteral("Ink")},
            {palette.inkSecondary.value, QStringLiteral("Soft ink")},
            {palette.inkTertiary.value, QStringLiteral("Faint ink")},
            {0xFFE2725B, QStringLiteral("Coral")},
            {palette.accent.value, QStringLiteral("Terracotta")},
            {0xFF7A8560, QStringLiteral("Olive")},
            {0xFFC79472, QStringLiteral("Sand")},
            {palette.info.value, QStringLiteral("Slate")},
            {0xFFD99C3B, QStringLiteral("Amber")},
            {0xFF8E6B8E, QStringLiteral("Plum")},
            {0xFF5E8B86, QStringLiteral("Teal")},
            {0xFF6B7DA3, QStringLiteral("Blue")}};
}

std::vector<InlineColorSwatch> highlightSwatches(bool dark)
{
    // The base colours at their opacity: alpha = opacity × 255, rounded half away from zero.
    const auto at = [](quint32 rgb, double opacity) {
        // The mask keeps the top byte free for the alpha. An opacity of 0.35 gives 89.25, rounded
        // to 89 or 0x59, so Coral becomes 0x59E2725B; 0.25 gives 63.75, rounded to 64 or 0x40.
        return (quint32(std::lround(opacity * 255)) << 24) | (rgb & 0xFFFFFF);
    };
    const AppPalette &palette = dark ? AppPalette::dark() : AppPalette::light();
    return {
        {palette.accentTint.value, QStringLiteral("Blush")}, {at(0xE2725B, 0.35), QStringLiteral("Coral")},
        {at(0xD99C3B, 0.3), QStringLiteral("Amber")},        {at(0x7A8560, 0.3), QStringLiteral("Olive")},
        {at(0xC79472, 0.3), QStringLiteral("Sand")},         {at(0x3E5766, 0.25), QStringLiteral("Slate")},
        {at(0x5E8B86, 0.3), QStringLiteral("Teal")},         {at(0xB58A4C, 0.3), QStringLiteral("Ochre")},
        {at(0x6B7DA3, 0.25), QStringLiteral("Blue")},        {at(0x8E6B8E, 0.25), QStringLiteral("Plum")},
        {at(0xBC8391, 0.3), QStringLiteral("Rose")},         {at(0x8A9199, 0.25), QStringLiteral("Grey")}};
}

// Differing colours still count as active, since only the presence of a non-null value matters.
// Red text followed by blue text is active; one uncoloured run makes it false.
bool isColorActive(const editor::EditorState &state, const char *key)
{
    const std::optional<editor::Selection> range = rangeOf(state);
    if (!range)
        return false;
    for (const SelectedText &part : selectedTextIn(state, *range)) {
        const editor::Delta selected = part.block->delta().slice(part.from, part.to);
        for (const editor::DeltaOp &op : selected.ops()) {
            // A run whose attributes are not an object ends up at end() like a run that lacks the
            // key, so one test covers both.
            const auto value = op.attributes.is_object() ? op.attributes.find(key) : op.attributes.end();
            if (value == op.attributes.end() || value->is_null())
                return false;
        }
    }
    return true;
}

void applyInlineColor(editor::EditorState &state, const std::optional<editor::Selection> &selection,
                      const char *key, std::optional<quint32> argb)
{
    if (!selection || selection->isCollapsed())
        return;
    // With no colour given, the null removes the attribute, as in toggleAttribute.
    const Json value = argb ? Json(editor::inlineColorText(*argb).toStdString()) : Json();
    editor::Transaction transaction = state.transaction();
    for (const SelectedText &part : selectedTextIn(state, *selection))
        if (part.block->hasDelta() && part.to > part.from)
            transaction.formatText(part.block->path(), part.from, part.to - part.from, Json{{key, value}});
    // Nothing was added when the selection covers no text, for example only dividers; the state is
    // then left as it is.
    if (transaction.isEmpty())
        return;
    // Puts back the selection the caller remembered, not the one the state holds now.
    transaction.selectionAfter = selection;
    state.apply(transaction);
}

// Over several blocks the divider follows the first of them. From a start in [2], the divider
// lands at [3], the paragraph with the caret at [4], and what was at [3] moves to [5].
void insertDividerAfterSelection(editor::EditorState &state)
{
    if (!state.selection())
        return;
    const editor::NodePath after = editor::nextSiblingPath(state.selection()->normalized().start.path);
    editor::Transaction transaction = state.transaction();
    transaction.insertNodeJson(after, {Json{{"type", "divider"}, {"data", Json::object()}},
                                       Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array()}}}}});
    transaction.selectionAfter = editor::Selection::collapsed(editor::nextSiblingPath(after), 0);
    state.apply(transaction);
}

void clearFormatting(editor::EditorState &state)
{
    if (!state.selection())
        return;
    editor::Transaction transaction = state.transaction();
    // A caret gives no range, so at a caret only the block's type can change. The text steps are
    // added before the block steps, while the paths and offsets still match the document.
    if (const std::optional<editor::Selection> range = rangeOf(state)) {
        Json cleared = Json::object();
        for (const char *key : kClearedAttributes)
            cleared[key] = Json();
        for (const SelectedText &part : selectedTextIn(state, *range))
            if (part.block->hasDelta() && part.to > part.from)
                transaction.formatText(part.block->path(), part.from, part.to - part.from, cleared);
    }
    // The blocks keep their data and children as paragraphs; from the last, so earlier paths stay.
    const std::vector<Node *> blocks = blocksOf(state);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        // Paragraphs are not rebuilt, so a caret in a paragraph adds no step and the function ends
        // at the empty check below.
        if ((*it)->type() == u"paragraph")
            continue;
        Json paragraph = nodeToJson(**it);
        paragraph["type"] = "paragraph";
        const editor::NodePath at = (*it)->path();
        transaction.insertNodeJson(at, {std::move(paragraph)});
        // The same insert-then-delete pair as in replaceBlocks: the old block has moved one place
        // on by now.
        transaction.deleteNodes(editor::nextSiblingPath(at));
    }
    if (transaction.isEmpty())
        return;
    transaction.selectionAfter = state.selection();
    state.apply(transaction);
}

// A caret inside a suitable to-do is enough; no text needs to be selected. toolbarButtons uses the
// emptiness of this list to decide on "makeTask".
std::vector<quint64> taskCandidatesIn(const editor::EditorState &state)
{
    std::vector<quint64> ids;
    for (const Node *block : blocksOf(state))
        if (isTaskableTodo(*block))
            ids.push_back(block->id());
    return ids;
}

std::vector<ToolbarButton> toolbarButtons(const editor::EditorState &state, bool canMakeTasks,
                                          bool canInsertImages)
{
    const QString caret = caretBlockType(state);
    // The name serves as button name and attribute key at once, so it must match the stored key
    // exactly.
    const auto style = [&](const char *name, const QString &label) {
        return ToolbarButton{QLatin1String(name), label, isAttributeActive(state, name)};
    };
    const auto withShortcut = [](const char *label, const char *key) {
        return QLatin1String(label) + QStringLiteral(" (") + shortcutLabel(QLatin1String(key)) + QLatin1Char(')');
    };
    // Marked by the block where the selection starts, the same block that convertSelectionTo
    // tests. This is why pressing a marked list or quote button gives paragraphs. The code block's
    // button is written out below because its name differs from its block type.
    const auto blockType = [&](const char *type, const char *label) {
        return ToolbarButton{QLatin1String(type), QLatin1String(label), caret == QLatin1String(type)};
    };
    std::vector<ToolbarButton> buttons{
        style("bold", withShortcut("Bold", "B")),
        style("italic", withShortcut("Italic", "I")),
        style("underline", withShortcut("Underline", "U")),
        style("strikethrough", QStringLiteral("Strikethrough")),
        style("code", QStringLiteral("Inline code")),
        ToolbarButton{QStringLiteral("textStyle"), QStringLiteral("Text style"),
                      headingLevelAtStart(state).has_value(), textStyleFace(state)},
        blockType("quote", "Quote"),
        ToolbarButton{QStringLiteral("codeBlock"), QStringLiteral("Code block"), caret == u"code"},
        blockType("callout", "Callout"),
        blockType("bulleted_list", "Bullet list"),
        blockType("numbered_list", "Numbered list"),
        blockType("todo_list", "To-do list"),
    };
    if (canMakeTasks && !taskCandidatesIn(state).empty())
        buttons.push_back({QStringLiteral("makeTask"), QStringLiteral("Make it a task")});
    buttons.push_back({QStringLiteral("link"), QStringLiteral("Add link")});
    if (canInsertImages)
        buttons.push_back({QStringLiteral("image"), QStringLiteral("Insert image")});
    buttons.push_back({QStringLiteral("divider"), QStringLiteral("Insert divider")});
    buttons.push_back(
        {QStringLiteral("textColor"), QStringLiteral("Text color"), isColorActive(state, "font_color")});
    buttons.push_back(
        {QStringLiteral("highlight"), QStringLiteral("Highlight"), isColorActive(state, "bg_color")});
    buttons.push_back({QStringLiteral("clear"), QStringLiteral("Clear formatting")});
    return buttons;
}

// True means the name is known, not that something changed: "bold" at a caret returns true and
// does nothing.
bool runToolbarButton(editor::EditorState &state, const QString &name)
{
    for (const char *key : kInlineStyles)
        if (name == QLatin1String(key)) {
            toggleAttribute(state, key);
            return true;
        }
    // These convert the caret's own block even without selected text, whereas "codeBlock" and
    // "callout" insert a new block at a caret.
    if (name == u"quote" || name == u"bulleted_list" || name == u"numbered_list" || name == u"todo_list")
        convertSelectionTo(state, name);
    else if (name == u"codeBlock")
        insertOrConvertToBlock(state, QStringLiteral("code"));
    else if (name == u"callout")
        insertOrConvertToBlock(state, name);
    else if (name == u"divider")
        insertDividerAfterSelection(state);
    else if (name == u"clear")
        clearFormatting(state);
    else
        return false;
    return true;
}

EditorKeyCommand inlineStyleKeyCommand()
{
    // Both functions of the command use this one test, so they cannot disagree about which keys
    // are taken. Null stands for a key that is not handled.
    const auto styleFor = [](const BlockEditorView &view, const EditorKeyEvent &event) -> const char * {
        const auto &selection = view.state().selection();
        // Shift and Alt are ruled out so that other shortcuts on these letters, and characters
        // typed with Ctrl+Alt, are left alone.
        if (!event.control() || event.shift() || (event.modifiers & Qt::AltModifier) || view.readOnly() ||
            !selection)
            return nullptr;
        switch (event.key) {
        case Qt::Key_B:
            return "bold";
        case Qt::Key_I:
            return "italic";
        case Qt::Key_U:
            return "underline";
        default:
            return nullptr;
        }
    };
    return {QStringLiteral("toggle an inline style"), QStringLiteral("ctrl+b"),
            [styleFor](BlockEditorView &view, const EditorKeyEvent &event) {
                const char *style = styleFor(view, event);
                if (style)
                    toggleStyleAtSelection(view.state(), style);
                return style != nullptr;
            },
            [styleFor](const BlockEditorView &view, const EditorKeyEvent &event) {
                return styleFor(view, event) != nullptr;
            }};
}

} // namespace quellory
