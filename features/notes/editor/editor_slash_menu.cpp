/*
 * Runs the menu that a typed "/" opens in a block editor. The slash and the query after it are
 * ordinary text in the block; the menu remembers where the slash stands and reads the query again
 * after each edit or caret move. Arrow keys move the highlight, and choosing an entry deletes the
 * typed text before the entry inserts its block at the caret. The open flag, trigger path and
 * offset, query and highlight are set together on opening and reset together on closing.
 */
#include "features/notes/editor/editor_slash_menu.h"

#include "features/notes/editor/block_menu.h"
#include "features/editor/public/callout_block.h"
#include "features/editor/public/code_block.h"
#include "ui/theme/material_icons.h"
#include "features/editor/public/item_card_block.h"

#include <QVariantMap>

#include <algorithm>

namespace quellory {

namespace {

using editor::Node;
using editor::NodePath;

// `type` is copied into the action as a QString, and the block's data is made when the entry is
// run, so each insertion gets data of its own.
SlashMenuItem blockItem(const QString &name, const QString &description, const QString &icon, QStringList keywords,
                        const char *type, int level = 0)
{
    return {name, description, icon, std::move(keywords),
            [type = QString::fromLatin1(type), level](BlockEditorView &view) {
                insertBlockAtCaret(view, type, freshBlockData(type, level));
            }};
}

// "Type ## and a space" for a kind with a Markdown shortcut.
SlashMenuItem calloutItem(const QString &name, const QString &description, QStringList keywords,
                          const QString &type = QString())
{
    return {name, description, QStringLiteral("lightbulb"), std::move(keywords), [type](BlockEditorView &view) {
                insertBlockAtCaret(view, QStringLiteral("callout"), freshCalloutData(type));
            }};
}

QString typeHint(const char *hint)
{
    return QStringLiteral("Type ") + QLatin1String(hint) + QStringLiteral(" and a space");
}

} // namespace

// The title "Insert" is also the key by which addInsertItem finds its section, so the two must
// change together.
std::vector<SlashMenuSection> slashMenuSections()
{
    const QString h1 = typeHint("#"), h2 = typeHint("##"), h3 = typeHint("###"), bullet = typeHint("-"),
                     numbered = typeHint("1."), todo = typeHint("[]"), quote = typeHint(">");
    return {
        {QStringLiteral("Text"),
         {blockItem("Text", "Plain paragraph", QStringLiteral("notes"), {"text", "paragraph", "plain"},
                    "paragraph"),
          blockItem("Heading 1", h1, QStringLiteral("title"), {"heading 1", "h1", "title"}, "heading", 1),
          blockItem("Heading 2", h2, QStringLiteral("title"), {"heading 2", "h2", "subtitle"}, "heading", 2),
          blockItem("Heading 3", h3, QStringLiteral("title"), {"heading 3", "h3"}, "heading", 3)}},
        {QStringLiteral("Lists"),
         {blockItem("Bullet list", bullet, QStringLiteral("format_list_bulleted"),
                    {"bullet", "list", "unordered"}, "bulleted_list"),
          blockItem("Numbered list", numbered, QStringLiteral("format_list_numbered"),
                    {"numbered", "list", "ordered"}, "numbered_list"),
          blockItem("To-do list", todo, QStringLiteral("check_box"),
                    {"todo", "checklist", "task", "checkbox"}, "todo_list"),
          blockItem("Toggle list", "Hide details under a line", QStringLiteral("arrow_right"),
                    {"toggle", "collapse", "fold", "details", "disclosure"}, "toggle_list")}},
        {QStringLiteral("Insert"),
         {blockItem("Quote", quote, QStringLiteral("format_quote"), {"quote", "blockquote"}, "quote"),
          {QStringLiteral("Divider"),
           QStringLiteral("A rule between sections"),
           QStringLiteral("horizontal_rule"),
           {"divider", "separator", "line", "hr"},
           [](BlockEditorView &view) {
               insertBlockAtCaret(view, QStringLiteral("divider"), Json::object());
           }},
          {QStringLiteral("Table of contents"),
           QStringLiteral("Links to every heading, kept current"),
           QStringLiteral("format_list_numbered"),
           {"toc", "contents", "outline", "navigation"},
           [](BlockEditorView &view) { insertBlockAtCaret(view, QStringLiteral("toc"), Json::object()); }},
          {QStringLiteral("Table"),
           QStringLiteral("Simple grid of editable cells"),
           QStringLiteral("view_quilt"),
           {"table", "grid", "spreadsheet"},
           [](BlockEditorView &view) {
               // Goes in as a whole node, since a table carries its cells as children and
               // insertBlockAtCaret passes only a type and data.
               insertNodeAtCaret(view, editor::nodeToJson(*editor::makeTableNode(2, 2)));
           }}}},
        {QStringLiteral("Advanced"),
         {{QStringLiteral("Code block"),
           QStringLiteral("Type ``` to start one"),
           QStringLiteral("code"),
           {"code", "codeblock", "snippet", "programming"},
           [](BlockEditorView &view) {
               insertBlockAtCaret(view, QStringLiteral("code"), freshCodeBlockData());
           }},
          calloutItem(QStringLiteral("Callout"), QStringLiteral("A boxed aside"),
                      {"callout", "info", "warning", "tip", "note"}),
          calloutItem(QStringLiteral("Tip callout"), QStringLiteral("A boxed aside for advice"),
                      {"tip", "callout"}, QStringLiteral("tip")),
          calloutItem(QStringLiteral("Info callout"), QStringLiteral("A boxed aside for context"),
                      {"info", "callout"}, QStringLiteral("info")),
          calloutItem(QStringLiteral("Note callout"), QStringLiteral("A boxed aside for a caveat"),
                      {"note", "callout"}, QStringLiteral("note")),
          {QStringLiteral("Item card"),
           QStringLiteral("A titled card with an icon"),
           QStringLiteral("style"),
           {"card", "item", "feature", "definition"},
           [](BlockEditorView &view) {
               insertBlockAtCaret(view, QStringLiteral("item_card"), freshItemCardData());
           }}}},
    };
}

// A blank query matches everything. Otherwise one text containing the trimmed query is enough, in
// any case: " H1 " finds the keyword "h1".
bool filterByQuery(const QStringList &texts, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    return std::ranges::any_of(texts, [&](const QString &text) { return !text.isEmpty() && text.toLower().contains(wanted); });
}

void insertBlockAtCaret(BlockEditorView &view, const QString &type, Json data)
{
    insertNodeAtCaret(view, Json{{"type", type.toStdString()}, {"data", std::move(data)}});
}

// Needs a collapsed caret in an existing block and does nothing otherwise. An empty text block is
// replaced by the new node; a block with text, or one that holds none, such as a divider, keeps
// its place and the node goes after it.
void insertNodeAtCaret(BlockEditorView &view, Json node)
{
    editor::EditorState &state = view.state();
    const std::optional<editor::Selection> selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return;
    const NodePath at = selection->end.path;
    const Node *current = state.document().nodeAt(at);
    if (!current)
        return;
    // The new block takes on the reading direction of the block it replaces or follows.
    if (current->data().contains("textDirection"))
        node["data"]["textDirection"] = current->data().at("textDirection");
    // With the caret in [3], an empty paragraph gives way and the node lands at [3]; a paragraph
    // with text stays and the node lands at [4].
    const bool replaces = current->hasDelta() && current->textLength() == 0;
    const NodePath placed = replaces ? at : editor::nextSiblingPath(at);
    editor::Transaction transaction = state.transaction();
    // Deletion and insertion share one transaction, the deletion first, so that `placed` is the
    // path just freed.
    if (replaces)
        transaction.deleteNodes(at);
    transaction.insertNodeJson(placed, {std::move(node)});
    transaction.selectionAfter = editor::Selection::collapsed(placed, 0);
    state.apply(transaction);
    // The caret goes into the block's own text, else into the first text it holds (a table's first
    // cell), so typing goes on there.
    const Node *inserted = state.document().nodeAt(placed);
    // Stops at the first node with text of its own or without children, so a block with no text
    // anywhere still gets the caret on itself or its innermost first child.
    while (inserted && !inserted->hasDelta() && inserted->childCount() > 0)
        inserted = inserted->children().front().get();
    if (inserted)
        view.moveCaretTo(BlockEditorView::keyOf(*inserted), 0);
}

// Edits and caret moves both lead to trackQuery, since either can change the query or leave it.
// Only the After phase counts, when the document already holds the new text.
EditorSlashMenu::EditorSlashMenu(BlockEditorView &view, QObject *parent)
    : QObject(parent), m_view(&view), m_sections(slashMenuSections())
{
    connect(&view.state(), &editor::EditorState::transactionApplied, this, [this](const editor::TransactionEvent &event) {
        if (event.phase == editor::TransactionEvent::Phase::After)
            trackQuery();
    });
    connect(&view.state(), &editor::EditorState::selectionChanged, this, &EditorSlashMenu::trackQuery);
}

// Adding an item can move the others in memory, so pointers obtained from visibleItems() before
// the call must not be used after it.
void EditorSlashMenu::addInsertItem(SlashMenuItem item)
{
    for (SlashMenuSection &section : m_sections)
        if (section.title == u"Insert")
            section.items.push_back(std::move(item));
}

// Both handlers capture this menu, so the commands must not be run after it is destroyed.
std::vector<EditorKeyCommand> EditorSlashMenu::commands()
{
    return {{QStringLiteral("move through the open slash menu"), QString(),
             [this](BlockEditorView &, const EditorKeyEvent &event) { return handleOpenMenuKey(event); }},
            {QStringLiteral("show the quellory slash menu"), QStringLiteral("/"),
             [this](BlockEditorView &, const EditorKeyEvent &event) { return openAtSlash(event); }}};
}

// Opens only for a "/" typed at a collapsed caret in a text block other than code, at the block's
// start or after white space. So "and/or" opens nothing, while "and /" does.
bool EditorSlashMenu::openAtSlash(const EditorKeyEvent &event)
{
    if (event.text != QLatin1String("/") || event.rowHasSelection || !m_view || m_view->readOnly())
        return false;
    const Node *block = m_view->nodeForKey(event.rowKey);
    const std::optional<editor::Selection> &selection = m_view->state().selection();
    if (!block || !block->hasDelta() || block->type() == QLatin1String("code") || !selection
        || !selection->isCollapsed() || selection->end.path != block->path())
        return false;
    const qsizetype caret = selection->end.offset;
    const QString text = block->delta().plainText();
    if (caret > 0 && !text.at(caret - 1).isSpace())
        return false;
    // Copied before the insertion, as `block` points into a document that is about to change.
    const NodePath path = block->path();
    // Inserted before `m_open` is set: with the menu closed, trackQuery ignores the signals of
    // this edit instead of testing them against a trigger not yet recorded.
    m_view->insertText(QStringLiteral("/"));
    m_triggerPath = path;
    // The caret's offset before the insertion is where the slash itself now stands.
    m_triggerOffset = caret;
    m_query.clear();
    m_highlighted = 0;
    m_open = true;
    emit changed();
    return true;
}

// True means the key was used up by the menu. While an input method is composing, the keys are
// left alone.
bool EditorSlashMenu::handleOpenMenuKey(const EditorKeyEvent &event)
{
    if (!m_open || !m_view || m_view->state().isComposing())
        return false;
    const int count = itemCount();
    switch (event.key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Adding `count - 1` steps back without going negative: with five entries, Up from 0 gives
        // (0 + 4) % 5 = 4, the last one.
        if (count > 0)
            m_highlighted = (m_highlighted + (event.key == Qt::Key_Down ? 1 : count - 1)) % count;
        emit changed();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // A held key is swallowed, so it neither picks an entry nor reaches the text.
        if (event.autoRepeat)
            return true;
        if (count == 0) {
            // With nothing to choose, the menu closes and the key is reported as not handled.
            close();
            return false;
        }
        runItem(std::clamp(m_highlighted, 0, count - 1));
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

// Reads the query from the block's text rather than collecting keys, so deletions, pastes and
// caret moves are followed too. A missing selection leaves the menu as it is.
void EditorSlashMenu::trackQuery()
{
    if (!m_open || !m_view)
        return;
    const std::optional<editor::Selection> &selection = m_view->state().selection();
    if (!selection)
        return;
    const Node *block = m_triggerPath ? m_view->state().document().nodeAt(*m_triggerPath) : nullptr;
    const QString text = block && block->hasDelta() ? block->delta().plainText() : QString();
    const qsizetype caret = selection->end.offset;
    // The caret must be collapsed, in the trigger's block and past the slash, and the slash must
    // still be at its offset. Deleting it, or moving the caret before it, closes the menu.
    const bool inQuery = selection->isCollapsed() && block && selection->end.path == *m_triggerPath
                         && m_triggerOffset < caret && caret <= text.size() && m_triggerOffset < text.size()
                         && text.at(m_triggerOffset) == u'/';
    if (!inQuery) {
        close();
        return;
    }
    // For "hi /ta" with the caret at 6 the slash is at 3, so this takes two characters from offset
    // 4: "ta".
    const QString query = text.mid(m_triggerOffset + 1, caret - m_triggerOffset - 1);
    // One typed character can bring both an edit and a selection signal; an unchanged query must
    // not reset the highlight.
    if (query == m_query)
        return;
    m_query = query;
    m_highlighted = 0;
    // A space after a query without matches is taken as ordinary writing. Without the space the
    // menu stays open though empty, so that deleting a character can bring entries back.
    if (itemCount() == 0 && query.endsWith(u' ')) {
        close();
        return;
    }
    emit changed();
}

// The order here gives the index that rows() reports and runItem() takes, so both must go through
// the sections with the same filter. The pointers lead into `m_sections`.
std::vector<const SlashMenuItem *> EditorSlashMenu::visibleItems() const
{
    std::vector<const SlashMenuItem *> items;
    for (const SlashMenuSection &section : m_sections)
        for (const SlashMenuItem &item : section.items)
            if (filterByQuery(QStringList(item.keywords) << item.name, m_query))
                items.push_back(&item);
    return items;
}

// Section titles are rows of their own without an index, and appear only above a section with a
// match. Among the built-in entries, "blockquote" gives the title row INSERT and then Quote with
// index 0.
QVariantList EditorSlashMenu::rows() const
{
    QVariantList rows;
    if (!m_open)
        return rows;
    int index = 0;
    for (const SlashMenuSection &section : m_sections) {
        bool titled = false;
        for (const SlashMenuItem &item : section.items) {
            if (!filterByQuery(QStringList(item.keywords) << item.name, m_query))
                continue;
            if (!titled)
                rows.append(QVariantMap{{QStringLiteral("section"), section.title.toUpper()}});
            titled = true;
            rows.append(QVariantMap{{QStringLiteral("name"), item.name},
                                    {QStringLiteral("description"), item.description},
                                    {QStringLiteral("iconText"), materialIconTextNamed(item.icon)},
                                    {QStringLiteral("index"), index++}});
        }
    }
    return rows;
}

// The key of the block holding the slash; empty while the menu is closed or when that block has
// gone.
QString EditorSlashMenu::triggerKey() const
{
    const Node *block = m_open && m_view && m_triggerPath ? m_view->state().document().nodeAt(*m_triggerPath) : nullptr;
    return block ? BlockEditorView::keyOf(*block) : QString();
}

// Deletes the slash and the query, then lets the entry insert its block. From "hi /ta" the text
// "/ta" goes and the block comes after "hi "; if the paragraph held only "/ta", it is empty by
// then and insertNodeAtCaret replaces it.
void EditorSlashMenu::runItem(int index)
{
    // The entries, path, offset and length are all taken before close(), which clears the state
    // they come from.
    const std::vector<const SlashMenuItem *> items = visibleItems();
    const std::optional<NodePath> path = m_triggerPath;
    const qsizetype start = m_triggerOffset;
    // One more than the query, for the slash.
    const qsizetype typed = m_query.size() + 1;
    // Closed before the text changes, so that trackQuery ignores the edits that follow.
    close();
    if (!m_view || index < 0 || index >= int(items.size()) || !path || start < 0)
        return;
    editor::EditorState &state = m_view->state();
    const Node *block = state.document().nodeAt(*path);
    if (!block || !block->hasDelta())
        return;
    if (!state.selection())
        state.updateSelection(editor::Selection::collapsed(*path, start + typed));
    editor::Transaction transaction = state.transaction();
    // The length is limited to what the block still holds after the slash.
    transaction.deleteText(*path, start, std::min(typed, block->textLength() - start));
    // Leaves a collapsed caret where the slash was, which insertNodeAtCaret needs in order to act.
    transaction.selectionAfter = editor::Selection::collapsed(*path, start);
    state.apply(transaction);
    items[std::size_t(index)]->insert(*m_view);
}

// `changed` is emitted last, so listeners see the cleared state, and only if the menu was open.
// The offset -1 stands for no trigger, which runItem checks for.
void EditorSlashMenu::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_triggerPath.reset();
    m_triggerOffset = -1;
    m_query.clear();
    m_highlighted = 0;
    if (wasOpen)
        emit changed();
}

} // namespace quellory
