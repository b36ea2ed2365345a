/*
 * Presents an editor state as a flat, keyed list of block rows and turns user input into changes
 * of that state. Edits go round in one direction: a key or a call changes the state, the state
 * reports the transaction, and updateRows brings the rows up to date. Methods take row keys and
 * find the block through m_nodes, whose pointers are renewed when the structure changes. Where an
 * edit puts the caret into a row, requestFocusAtSelection passes the focus on. Hidden rows have
 * two sources, the heading controller and the toggle lists, and both are announced through
 * collapseStateChanged.
 */
#include "platform/editor/view/block_editor_view.h"

#include "platform/editor/view/block_shortcuts.h"
#include "platform/editor/view/heading_collapse.h"

#include "platform/json/json.h"
#include "platform/ui/keyed_list_model.h"

#include <algorithm>

namespace quellory {

using editor::Node;
using editor::NodePath;
using editor::Position;

namespace {

int depthOf(const Node &node)
{
    // Starts at -1, so the page itself has depth -1 and the blocks directly on it have 0.
    int depth = -1;
    for (const Node *up = node.parent(); up; up = up->parent())
        ++depth;
    return depth;
}

bool continuesOnEnter(const QString &type)
{
    // Decides two things about Enter: a block split off one of these types keeps the type, and an
    // empty block of these types turns into a paragraph instead of being split.
    return type == QLatin1String("bulleted_list") || type == QLatin1String("numbered_list")
        || type == QLatin1String("todo_list");
}

// What a block without text shows of itself: its "title" (a task block's task).
QString labelOf(const Node &node)
{
    const auto title = node.data().find("title");
    return !node.hasDelta() && title != node.data().end() && title->is_string() ? jsonString(*title) : QString();
}

bool isChecked(const Node &node)
{
    const auto checked = node.data().find("checked");
    // A missing "checked" or one that is not a boolean counts as not checked.
    return checked != node.data().end() && checked->is_boolean() && checked->get<bool>();
}

// A run of numbered items counts on from its first item's "number" (1 when it has none), as the
// exports number it.
qint64 listNumberOf(const Node &node)
{
    qint64 steps = 0;
    const Node *first = &node;
    // Walks back to the first item of the run, which a sibling of another type ends; a "number" on
    // a later item has no effect. When the first item has 5, the third is two steps on and shows
    // 7.
    for (const Node *before = node.previousSibling(); before && before->type() == node.type();
         before = before->previousSibling()) {
        first = before;
        ++steps;
    }
    const auto start = first->data().find("number");
    const qint64 from = start != first->data().end() && start->is_number_integer() ? start->get<qint64>() : 1;
    return from + steps;
}

// What a list item shows before its text: a bullet that changes with the nesting, or its number.
QString listMarkerOf(const Node &node, int depth)
{
    static const QString bullets[] = {QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};
    // The three bullets repeat with the nesting: depth 3 shows the first one again. `depth` has to
    // be 0 or more, as it is for a block on the page.
    if (node.type() == QLatin1String("bulleted_list"))
        return bullets[depth % 3];
    if (node.type() == QLatin1String("numbered_list"))
        return QString::number(listNumberOf(node)) + QLatin1Char('.');
    return {};
}

// A data edit of a numbered item can renumber the items after it.
bool mayRenumber(const editor::Operation &operation, const editor::Document &document)
{
    // Only data updates are looked up; for the other kinds the node stays null and the answer is
    // false.
    const Node *node = operation.kind == editor::Operation::Kind::UpdateData ? document.nodeAt(operation.path) : nullptr;
    return node && node->type() == QLatin1String("numbered_list");
}

} // namespace

BlockEditorView::BlockEditorView(editor::EditorState &state, QObject *parent)
    : QObject(parent), m_state(&state), m_rows(new KeyedListModel({{TypeRole, "blockType"},
                                                                   {DepthRole, "depth"},
                                                                   {TextRole, "text"},
                                                                   {IsTextRole, "isText"},
                                                                   {LabelRole, "label"},
                                                                   {MarkerRole, "marker"},
                                                                   {CheckedRole, "checked"},
                                                                   {CollapsedRole, "collapsed"},
                                                                   {InToggleRole, "inToggle"},
                                                                   {UnreadableRole, "unreadable"},
                                                                   {ReaderNameRole, "readerName"}},
                                                                  this))
{
    // Rows are read from the document, so only the After phase counts, when the change is already
    // in it.
    connect(&state, &editor::EditorState::transactionApplied, this, [this](const editor::TransactionEvent &event) {
        if (event.phase == editor::TransactionEvent::Phase::After)
            updateRows(*event.operations);
    });
    connect(&state, &editor::EditorState::selectionChanged, this, &BlockEditorView::selectionChanged);
    // A caret or selection inside a collapsed toggle (a find match, say) opens it.
    connect(&state, &editor::EditorState::selectionChanged, this, [this] {
        // Only a caret or a selection within one block opens toggles; one that runs over several
        // blocks leaves them as they are.
        const std::optional<editor::Selection> &selection = m_state->selection();
        if (selection && selection->isSingleBlock())
            editor::expandCollapsedToggles(*m_state, selection->end.path);
    });
    refreshRows();
}

BlockEditorView::~BlockEditorView() = default;

QAbstractItemModel *BlockEditorView::blocks() const
{
    return m_rows;
}

QObject *BlockEditorView::blocksObject() const
{
    return m_rows;
}

void BlockEditorView::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit readOnlyChanged();
}

KeyedItem BlockEditorView::rowOfNode(const Node &node) const
{
    const int depth = depthOf(node);
    // The marker and the collapsed state are worked out once, because each has a role of its own
    // and also goes into the reader name.
    const QString marker = listMarkerOf(node, depth);
    const bool collapsed = editor::isToggleList(node) && m_toggles.isCollapsed(node);
    return {keyOf(node),
            {{TypeRole, node.type()},
             {DepthRole, depth},
             {TextRole, node.delta().plainText()},
             {IsTextRole, node.hasDelta()},
             {LabelRole, labelOf(node)},
             {MarkerRole, marker},
             {CheckedRole, isChecked(node)},
             {CollapsedRole, collapsed},
             {InToggleRole, node.parent() && editor::isToggleList(*node.parent())},
             {UnreadableRole, m_blockCheck && node.parent() && !m_blockCheck(node)},
             {ReaderNameRole, blockReaderName(node, marker, collapsed)}}};
}

void BlockEditorView::setBlockCheck(BlockCheck check)
{
    // A new check can change the unreadable role of any row, so the whole list is rebuilt.
    m_blockCheck = std::move(check);
    refreshRows();
}

bool BlockEditorView::unreadable(const QString &key) const
{
    const Node *node = nodeForKey(key);
    // The page, which has no parent, is never reported, and without a check no block is. rowOfNode
    // uses the same condition for its role, so the two have to stay alike.
    return node && m_blockCheck && node->parent() && !m_blockCheck(*node);
}

void BlockEditorView::refreshRows()
{
    if (!m_state)
        return;
    std::vector<KeyedItem> items;
    // m_nodes holds plain pointers into the document. It is refilled in the same pass as the rows,
    // so that a key found in one is also found in the other.
    m_nodes.clear();
    for (Node *node : m_state->document().allNodes()) {
        m_nodes.insert(keyOf(*node), node);
        items.push_back(rowOfNode(*node));
    }
    m_rows->setItems(std::move(items));
    // Blocks may have moved in or out of collapsed toggles.
    collapseStateChanged();
}

void BlockEditorView::updateRows(const std::vector<editor::Operation> &operations)
{
    using Kind = editor::Operation::Kind;
    // Text and data edits keep the blocks and their order, so rebuilding the edited rows is
    // enough. Any other kind, or a data edit of a numbered item, leads to a full refresh, because
    // rows that were not edited can then change too, by their depth or their number.
    const bool shapeKept = m_state && std::all_of(operations.begin(), operations.end(), [this](const editor::Operation &operation) {
        return (operation.kind == Kind::UpdateText || operation.kind == Kind::UpdateData)
            && !mayRenumber(operation, m_state->document());
    });
    if (!m_state || !shapeKept) {
        refreshRows();
        return;
    }
    bool togglesChanged = false;
    for (const editor::Operation &operation : operations) {
        // The paths still fit the finished document, since no operation that gets this far
        // inserts, removes or moves a block.
        if (const Node *node = m_state->document().nodeAt(operation.path)) {
            m_rows->updateItem(rowOfNode(*node));
            togglesChanged = togglesChanged || editor::isToggleList(*node);
        }
    }
    // A data edit can fold or open a toggle, which hides or shows rows other than its own.
    if (togglesChanged)
        collapseStateChanged();
}

bool BlockEditorView::canDropBlock(const QString &draggedKey, const QString &targetKey, bool after) const
{
    const Node *dragged = nodeForKey(draggedKey);
    const Node *target = nodeForKey(targetKey);
    // The order of the checks matters: the drop rule is asked only when blocks can be moved and
    // both keys lead to a block.
    return movesBlocks() && dragged && target && m_dropRule(*dragged, *target, after).has_value();
}

bool BlockEditorView::dropBlock(const QString &draggedKey, const QString &targetKey, bool after)
{
    const Node *dragged = nodeForKey(draggedKey);
    const Node *target = nodeForKey(targetKey);
    if (!movesBlocks() || !dragged || !target)
        return false;
    const std::optional<NodePath> to = m_dropRule(*dragged, *target, after);
    if (!to)
        return false;
    const NodePath from = dragged->path();
    editor::Transaction transaction = m_state->transaction();
    transaction.moveNode(from, *to);
    // The target is counted with the block still in its old place, so the caret needs the place it
    // really ends up in: a drop from {0} to {2} leaves the block at {1}.
    transaction.selectionAfter = editor::Selection::collapsed(editor::movedNodePath(from, *to), 0);
    m_state->apply(transaction);
    requestFocusAtSelection();
    return true;
}

// `prefixLength` is how much of the leading text belongs to the prefix: the Markdown command
// passes the cursor, the command that ends a list passes 0.
void BlockEditorView::replaceBlock(const Node &block, qsizetype prefixLength, const QString &type, Json data)
{
    editor::replaceBlockAfterPrefix(*m_state, block, prefixLength, type, std::move(data));
    requestFocusAtSelection();
}

bool BlockEditorView::toggleChecked(const QString &key)
{
    const Node *node = nodeForKey(key);
    if (m_readOnly || !node || node->type() != QLatin1String("todo_list"))
        return false;
    editor::Transaction transaction = m_state->transaction();
    // A to-do without "checked" reads as not checked, so its first toggle writes true.
    transaction.updateNodeData(node->path(), Json{{"checked", !isChecked(*node)}});
    m_state->apply(transaction);
    return true;
}

void BlockEditorView::setHighlights(QHash<QString, std::vector<TextHighlight>> highlights)
{
    // Setting the same highlights again raises no signal, so nothing listening has to update.
    if (highlights == m_highlights)
        return;
    m_highlights = std::move(highlights);
    emit highlightsChanged();
}

Node *BlockEditorView::nodeForKey(const QString &key) const
{
    // Null for an unknown key and also when there is no state. Methods that got a node from here
    // therefore go on to use m_state without testing it again.
    return m_state ? m_nodes.value(key) : nullptr;
}

bool BlockEditorView::crossBlockSelection() const
{
    return m_state && m_state->selection() && !m_state->selection()->isSingleBlock();
}

void BlockEditorView::setBlockSelection(const QString &key, int start, int end)
{
    Node *node = nodeForKey(key);
    if (!node)
        return;
    // A row showing its part of a wider selection echoes that part back; it must not shrink it.
    if (crossBlockSelection() && selectionIn(key) == QVariantList{start, end})
        return;
    // From here on the row's own range becomes the whole selection, and a wider one is given up.
    const NodePath path = node->path();
    m_state->updateSelection(editor::Selection{{path, start}, {path, end}});
}

void BlockEditorView::extendSelectionTo(const QString &key, int position)
{
    Node *node = nodeForKey(key);
    if (!node || !m_state->selection())
        return;
    // The start stays and only the end moves, so the selection can run backwards afterwards. A
    // position past the end of the text is cut to its length.
    m_state->updateSelection(
        editor::Selection{m_state->selection()->start, {node->path(), std::min<qsizetype>(position, node->textLength())}});
}

bool BlockEditorView::extendSelectionByBlock(int step)
{
    if (!m_state->selection())
        return false;
    const editor::Position end = m_state->selection()->end;
    const Node *from = m_state->document().nodeAt(end.path);
    const QString target = from ? neighbourTextKey(keyOf(*from), step) : QString();
    if (target.isEmpty())
        return false;
    // Hands on the offset as it is and leaves the cut to extendSelectionTo: from offset 12 into a
    // block of 5 characters the end lands at 5, and the next step goes on from 5.
    extendSelectionTo(target, int(end.offset));
    return true;
}

QVariantList BlockEditorView::selectionIn(const QString &key) const
{
    const Node *node = nodeForKey(key);
    if (!node || !m_state->selection())
        return {};
    // Normalized, so that a backward selection gives the same parts. For a selection from offset 3
    // in A to offset 2 in C, with B between them, A (10 characters) gives {3, 10}, B gives 0 to
    // its full length and C gives {0, 2}. Blocks outside get an empty list, which differs from the
    // {n, n} of a caret.
    const editor::Selection range = m_state->selection()->normalized();
    const NodePath path = node->path();
    const int length = int(node->textLength());
    const bool startsHere = range.start.path == path;
    const bool endsHere = range.end.path == path;
    const bool inside = editor::comparePaths(path, range.start.path) > 0 && editor::comparePaths(path, range.end.path) < 0;
    if (!startsHere && !endsHere && !inside)
        return {};
    const int from = startsHere ? int(range.start.offset) : 0;
    const int to = endsHere ? int(range.end.offset) : length;
    return {from, to};
}

void BlockEditorView::moveCaretTo(const QString &key, int position)
{
    Node *node = nodeForKey(key);
    if (!node)
        return;
    m_state->updateSelection(editor::Selection::collapsed(node->path(), std::min<qsizetype>(position, node->textLength())));
    requestFocusAtSelection();
}

void BlockEditorView::placeCaretForMenu(const QString &key, int position)
{
    const QVariantList part = selectionIn(key);
    const bool selected = m_state->selection() && !m_state->selection()->isCollapsed() && part.size() == 2;
    // A click in the selected part of the row, both ends included, keeps the selection for the
    // menu to work on; a click elsewhere moves the caret there first.
    if (selected && part[0].toInt() <= position && position <= part[1].toInt())
        return;
    moveCaretTo(key, position);
}

void BlockEditorView::selectAll()
{
    Node *first = m_state->document().firstTextNode();
    Node *last = m_state->document().lastTextNode();
    // A document without a text block keeps the selection it has.
    if (!first || !last)
        return;
    // A block the view cannot show has no text it can reach: the selection ends at its start.
    const qsizetype end = unreadable(keyOf(*last)) ? 0 : last->textLength();
    m_state->updateSelection(editor::Selection{{first->path(), 0}, {last->path(), end}},
                             editor::SelectionChangeReason::SelectAll);
}

void BlockEditorView::setComposing(bool composing)
{
    if (m_state)
        m_state->setComposing(composing);
}

void BlockEditorView::insertText(const QString &text)
{
    if (m_readOnly)
        return;
    m_state->insertTextAtSelection(text);
    requestFocusAtSelection();
}

void BlockEditorView::deleteSelection()
{
    if (m_readOnly)
        return;
    m_state->deleteSelection();
    requestFocusAtSelection();
}

bool BlockEditorView::splitBlock(const QString &key, int position)
{
    Node *node = nodeForKey(key);
    if (m_readOnly || !node || !node->hasDelta())
        return false;
    const NodePath path = node->path();
    const editor::Delta text = node->delta();
    // A position outside the text is brought to the nearer end, so the lengths computed from it
    // cannot turn negative.
    const qsizetype caret = std::clamp<qsizetype>(position, 0, text.length());
    editor::Transaction transaction = m_state->transaction();
    transaction.deleteText(path, caret, text.length() - caret);
    // Types that do not carry on, such as a heading, continue as a paragraph. A new to-do starts
    // unchecked even when the one that was split is checked.
    const QString type = continuesOnEnter(node->type()) ? node->type() : QStringLiteral("paragraph");
    Json data = Json::object();
    if (type == QLatin1String("todo_list"))
        data["checked"] = false;
    // Splitting "Hello" at 2 leaves "He" and puts "llo" into the next sibling; the children stay
    // with the first block. The temporary node lives to the end of this statement, which is enough
    // because insertNode serialises it right away.
    transaction.insertNode(editor::nextSiblingPath(path), *editor::makeTextNode(type, text.slice(caret), std::move(data)));
    transaction.selectionAfter = editor::Selection::collapsed(editor::nextSiblingPath(path), 0);
    m_state->apply(transaction);
    requestFocusAtSelection();
    return true;
}

bool BlockEditorView::mergeBackward(const QString &key)
{
    Node *node = nodeForKey(key);
    Node *before = nodeForKey(textKeyBefore(key));
    if (m_readOnly || !node || !before)
        return false;
    // Joining is a deletion of the range from the end of the text block before to the start of
    // this one. Blocks without text that stand between the two lie in that range as well.
    m_state->updateSelection(editor::Selection{{before->path(), before->textLength()}, {node->path(), 0}});
    m_state->deleteSelection();
    requestFocusAtSelection();
    return true;
}

void BlockEditorView::undo()
{
    if (m_readOnly)
        return;
    m_state->undo();
    requestFocusAtSelection();
}

void BlockEditorView::redo()
{
    if (m_readOnly)
        return;
    m_state->redo();
    requestFocusAtSelection();
}

void BlockEditorView::requestFocusAtSelection()
{
    if (!m_state->selection())
        return;
    const Position caret = m_state->selection()->end;
    if (const Node *node = m_state->document().nodeAt(caret.path)) {
        // Stored before the signal goes out, so a row can fetch the request with takeFocusRequest
        // while it handles the signal, or later if the row does not exist yet. A newer request
        // replaces one that was not fetched.
        m_focusRequest.emplace(keyOf(*node), int(caret.offset));
        emit focusRequested(keyOf(*node), int(caret.offset));
    }
}

int BlockEditorView::takeFocusRequest(const QString &key)
{
    // A row that was not meant gets -1 and leaves the request waiting for the right one; the row
    // that was meant gets the position once.
    if (!m_focusRequest || m_focusRequest->first != key)
        return -1;
    const int position = m_focusRequest->second;
    m_focusRequest.reset();
    return position;
}

QString BlockEditorView::neighbourTextKey(const QString &key, int step) const
{
    const std::vector<Node *> nodes = m_state->document().allNodes();
    const Node *from = nodeForKey(key);
    // An unknown key gives a null node, which is not found in the list, so the result is an empty
    // key.
    const auto at = std::find(nodes.begin(), nodes.end(), from);
    if (at == nodes.end())
        return {};
    // The index is signed, so stepping back from the first block gives -1 and ends the loop.
    // `step` must not be 0, or the loop would stay on one block without text.
    for (auto index = (at - nodes.begin()) + step; index >= 0 && index < qsizetype(nodes.size()); index += step) {
        if (nodes[std::size_t(index)]->hasDelta())
            return keyOf(*nodes[std::size_t(index)]);
    }
    return {};
}

QString BlockEditorView::textKeyBefore(const QString &key) const
{
    return neighbourTextKey(key, -1);
}

QString BlockEditorView::textKeyAfter(const QString &key) const
{
    return neighbourTextKey(key, +1);
}

bool BlockEditorView::handleKey(const QString &rowKey, int key, int modifiers, const QString &text, bool autoRepeat,
                                int cursor, bool rowHasSelection, bool onFirstLine, bool onLastLine)
{
    const EditorKeyEvent event{rowKey,  key,    Qt::KeyboardModifiers(modifiers), text, autoRepeat, cursor,
                               rowHasSelection, onFirstLine, onLastLine};
    // The first command that returns true ends the search, so the order of m_commands decides
    // which one gets a key that several could handle.
    for (const auto &command : m_commands) {
        if (command.handle(*this, event))
            return true;
    }
    return false;
}

bool BlockEditorView::claimsShortcut(const QString &rowKey, int key, int modifiers, bool rowHasSelection) const
{
    EditorKeyEvent event;
    event.rowKey = rowKey;
    event.key = key;
    event.modifiers = Qt::KeyboardModifiers(modifiers);
    event.rowHasSelection = rowHasSelection;
    // Only the row key, the key, the modifiers and the row's selection are filled in, so a
    // `claims` function cannot rely on the cursor, the text or the line flags. Commands without
    // `claims` claim nothing.
    return std::ranges::any_of(m_commands, [&](const EditorKeyCommand &command) {
        return command.claims && command.claims(*this, event);
    });
}

QString blockReaderName(const Node &block, const QString &marker, bool collapsed)
{
    const QString type = block.type();
    if (type == QLatin1String("heading"))
        return QStringLiteral("Heading %1").arg(headingLevel(block));
    if (type == QLatin1String("todo_list"))
        return isChecked(block) ? QStringLiteral("To-do, checked") : QStringLiteral("To-do, not checked");
    if (type == QLatin1String("bulleted_list"))
        return QStringLiteral("Bulleted list item");
    // The marker already ends in a dot, so the third item reads "Numbered list item 3.".
    if (type == QLatin1String("numbered_list"))
        return QStringLiteral("Numbered list item ") + marker;
    if (type == QLatin1String("toggle_list"))
        return collapsed ? QStringLiteral("Toggle list, collapsed") : QStringLiteral("Toggle list, expanded");
    static const QHash<QString, QString> named{{QStringLiteral("quote"), QStringLiteral("Quote")},
                                               {QStringLiteral("code"), QStringLiteral("Code")},
                                               {QStringLiteral("callout"), QStringLiteral("Callout")},
                                               {QStringLiteral("item_card"), QStringLiteral("Card")}};
    // Types that are not listed, a paragraph for one, get an empty name.
    return named.value(type);
}

std::vector<EditorKeyCommand> standardEditorKeyCommands()
{
    using Event = EditorKeyEvent;
    const auto isEnter = [](const Event &e) { return e.key == Qt::Key_Return || e.key == Qt::Key_Enter; };
    const auto isVertical = [](const Event &e) { return e.key == Qt::Key_Down || e.key == Qt::Key_Up; };
    // Reads every key other than Down as Up, so isVertical has to be tested first.
    const auto atEdge = [](const Event &e) { return e.key == Qt::Key_Down ? e.onLastLine : e.onFirstLine; };
    // The order is part of the behaviour. The commands for a selection across blocks come before
    // those for one block, so Backspace deletes the selected range instead of joining two blocks.
    // Ending a list comes before splitting, because a split would answer Enter in an empty item
    // with yet another empty item.
    return {
        {QStringLiteral("undo"), QStringLiteral("ctrl+z"),
         [](BlockEditorView &view, const Event &e) {
             if (!e.control() || e.shift() || e.key != Qt::Key_Z)
                 return false;
             // The key counts as handled even in a read-only view, where undo() does nothing.
             view.undo();
             return true;
         }},
        {QStringLiteral("redo"), QStringLiteral("ctrl+shift+z"),
         [](BlockEditorView &view, const Event &e) {
             // Ctrl+Y works with or without Shift, while Z needs it, since Ctrl+Z alone is undo.
             if (!e.control() || !((e.shift() && e.key == Qt::Key_Z) || e.key == Qt::Key_Y))
                 return false;
             view.redo();
             return true;
         }},
        {QStringLiteral("select all"), QStringLiteral("ctrl+a"),
         [](BlockEditorView &view, const Event &e) {
             if (!e.control() || e.key != Qt::Key_A)
                 return false;
             view.selectAll();
             return true;
         }},
        {QStringLiteral("delete the selection across blocks"), QStringLiteral("backspace"),
         [isEnter](BlockEditorView &view, const Event &e) {
             // Enter only deletes the selected range here; because the key is then handled, no
             // split follows.
             if (!view.crossBlockSelection()
                 || !(e.key == Qt::Key_Backspace || e.key == Qt::Key_Delete || isEnter(e)))
                 return false;
             view.deleteSelection();
             return true;
         }},
        {QStringLiteral("type over the selection across blocks"), QString(),
         [](BlockEditorView &view, const Event &e) {
             // Keys without text and control characters are passed on, so that arrows or Escape do
             // not replace the selection.
             if (!view.crossBlockSelection() || e.text.isEmpty() || e.control() || !e.text.at(0).isPrint())
                 return false;
             view.insertText(e.text);
             return true;
         }},
        {QStringLiteral("format a Markdown prefix"), QStringLiteral("space"),
         [](BlockEditorView &view, const Event &e) {
             if (e.key != Qt::Key_Space || e.control() || e.rowHasSelection || view.readOnly())
                 return false;
             const Node *block = view.nodeForKey(e.rowKey);
             if (!block || block->type() != QLatin1String("paragraph") || !block->hasDelta())
                 return false;
             // Only the text before the cursor is tried as a prefix; what follows it does not
             // matter. When it matches, returning true keeps the typed space out of the text.
             const auto shortcut = editor::markdownShortcutBlock(block->delta().plainText().left(e.cursor));
             if (!shortcut)
                 return false;
             view.replaceBlock(*block, e.cursor, shortcut->type, shortcut->data);
             return true;
         }},
        {QStringLiteral("end the list at an empty item"), QStringLiteral("enter"),
         [isEnter](BlockEditorView &view, const Event &e) {
             const Node *block = isEnter(e) && !e.shift() && !view.readOnly() ? view.nodeForKey(e.rowKey) : nullptr;
             // Only an empty item of a continuing list type is taken; the remaining cases of Enter
             // go on to the split command.
             if (!block || !continuesOnEnter(block->type()) || block->textLength() > 0)
                 return false;
             view.replaceBlock(*block, 0, QStringLiteral("paragraph"), Json::object());
             return true;
         }},
        {QStringLiteral("split the block"), QStringLiteral("enter"),
         [isEnter](BlockEditorView &view, const Event &e) {
             // Passes on the result of splitBlock, so Enter in a block without text or in a
             // read-only view stays unhandled here.
             return isEnter(e) && !e.shift() && view.splitBlock(e.rowKey, e.cursor);
         }},
        {QStringLiteral("join the block before"), QStringLiteral("backspace"),
         [](BlockEditorView &view, const Event &e) {
             // With the caret at 0 there is nothing in the row to delete, so the block joins the
             // one before. If there is none, mergeBackward returns false and the key goes on.
             return e.key == Qt::Key_Backspace && e.cursor == 0 && !e.rowHasSelection && view.mergeBackward(e.rowKey);
         }},
        {QStringLiteral("extend the selection across blocks"), QStringLiteral("shift+down"),
         [isVertical, atEdge](BlockEditorView &view, const Event &e) {
             // Within one block the row handles Shift with the arrows until the caret is on its
             // first or last line. Once the selection spans blocks, the line no longer matters and
             // each press moves the end by one text block.
             if (!e.shift() || !isVertical(e) || !(view.crossBlockSelection() || atEdge(e)))
                 return false;
             return view.extendSelectionByBlock(e.key == Qt::Key_Down ? 1 : -1);
         }},
        {QStringLiteral("move to the next block"), QStringLiteral("down"),
         [isVertical, atEdge](BlockEditorView &view, const Event &e) {
             if (e.shift() || !isVertical(e) || !atEdge(e))
                 return false;
             const QString target = e.key == Qt::Key_Down ? view.textKeyAfter(e.rowKey) : view.textKeyBefore(e.rowKey);
             if (target.isEmpty())
                 return false;
             // The cursor offset is carried over as a count of characters, and moveCaretTo cuts it
             // to the length of the target.
             view.moveCaretTo(target, e.cursor);
             return true;
         }},
    };
}

int BlockEditorView::rowOf(const QString &key) const
{
    return m_rows->rowOf(key);
}

namespace {

// The attributes of the embed at `position` of the node's text, none where there is no embed.
std::optional<Json> embedAttributesAt(const Node *node, int position)
{
    if (!node || position < 0 || position >= node->textLength())
        return std::nullopt;
    // Cuts out the single code unit at `position`, so the attributes found are those of that place
    // and not of a neighbouring run.
    const editor::Delta run = node->delta().slice(position, position + 1);
    if (run.ops().size() != 1)
        return std::nullopt;
    const Json &attributes = run.ops().front().attributes;
    // An embed is recognised by an attribute whose value is an object; formatting with plain
    // values, such as a link's string address, does not count.
    const bool embed =
        attributes.is_object() && std::any_of(attributes.begin(), attributes.end(),
                                              [](const Json &value) { return value.is_object(); });
    return embed ? std::optional(attributes) : std::nullopt;
}

} // namespace

bool BlockEditorView::tapEmbed(const QString &key, int position)
{
    const std::optional<Json> attributes = embedAttributesAt(nodeForKey(key), position);
    // Without an embed at the place or a tap handler the result is false, which tells the caller
    // that the tap was not used.
    if (!attributes || !m_embedTap)
        return false;
    // A chip of an item that is gone opens nothing.
    if (const std::optional<EmbedLook> look = embedLook(*attributes); look && look->struck)
        return false;
    return m_embedTap(*attributes);
}

void BlockEditorView::setEmbedLooks(EmbedLooks looks)
{
    m_embedLooks = std::move(looks);
    emit embedsChanged();
}

std::optional<EmbedLook> BlockEditorView::embedLook(const Json &attributes) const
{
    // Without a look function no embed has a look: tapEmbed then treats it as not struck, and
    // embedDescription gives an empty text.
    return m_embedLooks ? m_embedLooks(attributes) : std::nullopt;
}

QString BlockEditorView::embedDescription(const QString &key, int position) const
{
    const std::optional<Json> attributes = embedAttributesAt(nodeForKey(key), position);
    if (!attributes)
        return {};
    const std::optional<EmbedLook> look = embedLook(*attributes);
    return look ? look->description : QString();
}

bool BlockEditorView::removeLink(const QString &key, int start, int length)
{
    const Node *node = nodeForKey(key);
    // The range has to lie wholly inside the text; one that reaches past the end is refused rather
    // than cut.
    if (m_readOnly || !node || !node->hasDelta() || start < 0 || length <= 0 ||
        start + length > node->textLength())
        return false;
    Json unlink = Json::object();
    // A null value clears the key, so the address goes while the other formatting of the range
    // stays.
    unlink["href"] = Json();
    editor::Transaction transaction = m_state->transaction();
    transaction.formatText(node->path(), start, length, unlink);
    m_state->apply(transaction);
    return true;
}

QVariantList BlockEditorView::linkAt(const QString &key, int position) const
{
    const Node *node = nodeForKey(key);
    if (!node)
        return {};
    const auto hrefOf = [](const editor::DeltaOp &op) {
        // A missing address and one that is not a string both give an empty text, which below
        // means "no link".
        const auto it = op.attributes.is_object() ? op.attributes.find("href") : op.attributes.end();
        return it != op.attributes.end() && it->is_string() ? jsonString(*it) : QString();
    };
    // The runs as (start, end, address); neighbours with the same address make one link.
    struct Run {
        int start;
        int end;
        QString href;
    };
    std::vector<Run> runs;
    int at = 0;
    const editor::Delta delta = node->delta();
    for (const editor::DeltaOp &op : delta.ops()) {
        if (!op.isInsert())
            continue;
        const int end = at + int(op.text.size());
        const QString href = hrefOf(op);
        // Formatting inside a link splits it into several operations. With "ab" plain, "cd" linked
        // and "ef" linked and bold to the same address, the runs are 0 to 2 and 2 to 6, so
        // position 3 gives start 2 and length 4.
        if (!runs.empty() && !href.isEmpty() && runs.back().href == href && runs.back().end == at)
            runs.back().end = end;
        else
            runs.push_back({at, end, href});
        at = end;
    }
    // The end is exclusive: the place right after the last linked character is not in the link.
    // The result holds start, length and address, not start and end.
    for (const Run &run : runs)
        if (!run.href.isEmpty() && position >= run.start && position < run.end)
            return {run.start, run.end - run.start, run.href};
    return {};
}

QString BlockEditorView::keyAt(int row) const
{
    return m_rows->keyAt(row);
}

void BlockEditorView::setHeadingCollapse(HeadingCollapseController *controller)
{
    if (m_collapse == controller)
        return;
    // Takes away both connections made below for the controller used before, so that its changes
    // no longer reach this view.
    if (m_collapse)
        disconnect(m_collapse, nullptr, this, nullptr);
    m_collapse = controller;
    if (controller) {
        connect(controller, &HeadingCollapseController::changed, this, &BlockEditorView::collapseStateChanged);
        // The end of the controller is a change too, since the sections it kept hidden have to be
        // looked at again.
        connect(controller, &QObject::destroyed, this, &BlockEditorView::collapseStateChanged);
    }
    collapseStateChanged();
}

void BlockEditorView::collapseStateChanged()
{
    // Counted up before the signal, so that whoever handles it already reads the new revision.
    ++m_collapseRevision;
    emit headingCollapseChanged();
}

HeadingCollapseController *BlockEditorView::headingCollapse() const
{
    return m_collapse.data();
}

const Node *BlockEditorView::topLevelBlockOf(const QString &key) const
{
    const Node *node = nodeForKey(key);
    // Climbs until the parent is the page. For an item nested in a list item on the page this
    // gives the outer item; the page itself comes back as it is.
    while (node && node->parent() && node->parent()->parent())
        node = node->parent();
    return node;
}

bool BlockEditorView::blockHidden(const QString &key) const
{
    const Node *node = nodeForKey(key);
    const Node *top = m_collapse ? topLevelBlockOf(key) : nullptr;
    // Either source is enough to hide a block. The heading controller is asked about the top-level
    // block the key lies in, the toggles about the node itself, so a nested block is hidden
    // together with its section.
    return (top && m_collapse->isHidden(*top)) || (node && m_toggles.hides(*node));
}

bool BlockEditorView::insideTable(const QString &key) const
{
    const Node *node = nodeForKey(key);
    // Starts at the parent, so a table block does not count as being inside a table itself.
    for (const Node *up = node ? node->parent() : nullptr; up; up = up->parent()) {
        if (up->type() == QLatin1String("table"))
            return true;
    }
    return false;
}

void BlockEditorView::flipToggle(const QString &key)
{
    const Node *node = nodeForKey(key);
    if (!node || !editor::isToggleList(*node))
        return;
    // Has to be read before forget(), which drops the state this view keeps for the toggle and
    // could change the answer.
    const bool collapse = !m_toggles.isCollapsed(*node);
    if (!m_readOnly) {
        m_toggles.forget(*node);
        editor::setToggleCollapsed(*m_state, *node, collapse);
        return;
    }
    // In a read-only view the document must not change, so the state is kept in m_toggles only. No
    // transaction reports it, so the row and the hidden blocks are brought up to date by hand.
    m_toggles.set(*node, collapse);
    m_rows->updateItem(rowOfNode(*node));
    collapseStateChanged();
}

void BlockEditorView::reveal(const QString &key)
{
    // Opens the section before the signal goes out, so that the row is no longer hidden by it when
    // the view scrolls there.
    if (const Node *top = m_collapse ? topLevelBlockOf(key) : nullptr)
        m_collapse->reveal(*top);
    emit revealRequested(key);
}

void BlockEditorView::glideTo(const QString &key)
{
    // Opens the section first for the same reason as reveal; only the signal differs.
    if (const Node *top = m_collapse ? topLevelBlockOf(key) : nullptr)
        m_collapse->reveal(*top);
    emit glideRequested(key);
}

bool BlockEditorView::sectionToggleShown(const QString &key) const
{
    // Needs a controller and a view that can be edited; in a read-only view sections have no
    // toggle, and toggleSection does nothing either.
    const Node *node = m_collapse && !m_readOnly ? nodeForKey(key) : nullptr;
    return node && isCollapsible(*node);
}

bool BlockEditorView::sectionCollapsed(const QString &key) const
{
    const Node *node = m_collapse ? nodeForKey(key) : nullptr;
    return node && m_collapse->isCollapsed(*node);
}

QString BlockEditorView::hiddenSectionBadge(const QString &key) const
{
    const Node *node = m_collapse ? nodeForKey(key) : nullptr;
    // The count is asked only for a collapsed heading. An open section and a collapsed one with
    // nothing in it both give 0, and so an empty badge.
    const int count = node && m_collapse->isCollapsed(*node) ? m_collapse->hiddenCount(*node) : 0;
    return count > 0 ? hiddenSectionText(count) : QString();
}

void BlockEditorView::toggleSection(const QString &key)
{
    if (const Node *node = m_collapse && !m_readOnly ? nodeForKey(key) : nullptr)
        m_collapse->toggle(*node);
}

QVariantMap BlockEditorView::headingLook(const QString &key, qreal bodySize, qreal lineHeight) const
{
    const Node *node = nodeForKey(key);
    if (!node || node->type() != QLatin1String("heading"))
        return {};
    const int level = headingLevel(*node);
    // Sizes and spacing for levels 1 to 3; deeper levels share the fourth entry.
    static constexpr qreal kSizes[] = {22, 19, 17, 15};
    static constexpr qreal kSpacing[] = {-0.015, -0.01, -0.005, 0};
    static constexpr qreal kTop[] = {1.3, 1, 0.8, 0.65};
    static constexpr qreal kBottom[] = {0.45, 0.38, 0.3, 0.3};
    constexpr qreal kHeadingLineHeight = 1.25;
    constexpr qreal kControlSize = 28;
    // The platform's text scale: none on the desktop.
    constexpr qreal kTextScale = 1;
    // Levels from 4 on share the last entry, so level 6 gives row 3. The level has to be at least
    // 1, because 0 would point in front of the tables.
    const int row = std::min(level, 4) - 1;
    const qreal size = kSizes[row];
    // Font sizes are fixed, while the paddings grow with the body text, and only the top one with
    // the line height. For level 2 with body size 16 and line height 1.5, the top is 1 * 1.5 * 16
    // = 24 and the bottom 0.38 * 16 = 6.08.
    const qreal top = kTop[row] * lineHeight * bodySize;
    // The controls are centred on the first line of the heading: for level 2 with a top of 24, the
    // line is 19 * 1.25 = 23.75 high, so a control of 28 starts at 24 + (23.75 - 28) / 2 = 21.875,
    // slightly above the line.
    return {{QStringLiteral("level"), level},
            {QStringLiteral("fontSize"), size},
            {QStringLiteral("letterSpacing"), size * kSpacing[row]},
            {QStringLiteral("lineHeight"), kHeadingLineHeight},
            {QStringLiteral("topPadding"), top},
            {QStringLiteral("bottomPadding"), kBottom[row] * bodySize},
            {QStringLiteral("muted"), level >= 4},
            {QStringLiteral("controlsOffset"), top + (size * kHeadingLineHeight * kTextScale - kControlSize) / 2}};
}

} // namespace quellory
