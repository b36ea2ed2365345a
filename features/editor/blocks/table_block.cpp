/*
 * Turns a table node into the flat list of cells that QML draws, and turns keys and buttons back
 * into changes of the document. Edits go through a transaction on the editor state, while
 * refresh() rebuilds the shape and cell list from the node. The key methods look a block up in
 * that list, so their answers are as current as the last refresh. Cells lie row by row: with 3
 * columns, row 1, column 2 is at index 5.
 */
#include "features/editor/blocks/table_block.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/view/block_editor_view.h"

namespace quellory {

namespace {

// A missing key, a value that is not an integer, zero and negatives give 0. The cap is applied
// before narrowing to int, so 100000 comes back as 10000.
int positiveCount(const Json &data, const char *key)
{
    const auto it = data.find(key);
    return it != data.end() && it->is_number_integer() && it->get<long long>() > 0
               ? int(std::min<long long>(it->get<long long>(), 10000))
               : 0;
}

// The text blocks a cell shows, in document order (nested ones too).
void collectTextKeys(const editor::Node &node, QStringList &keys)
{
    for (const auto &child : node.children()) {
        if (child->hasDelta())
            keys << BlockEditorView::keyOf(*child);
        collectTextKeys(*child, keys);
    }
}

Json cellJson(int column, int row)
{
    return Json{
        {"type", "table/cell"},
        {"children", Json::array({Json{{"type", "paragraph"}, {"data", {{"delta", Json::array()}}}}})},
        {"data", {{"rowPosition", row}, {"colPosition", column}}}};
}

} // namespace

TableShape tableShape(const editor::Node &table)
{
    if (table.type() != QLatin1String("table"))
        return {};
    // With colsLen 3, rowsLen 5 and 7 cells, columns stay 3 and rows become min(5, 7 / 3) = 2.
    // Zero columns must return before that division.
    const int cells = table.childCount();
    const int columns = std::min(positiveCount(table.data(), "colsLen"), cells);
    if (columns == 0)
        return {};
    // A stored size larger than the cells present is drawn as far as the cells go.
    const int rows = std::min(positiveCount(table.data(), "rowsLen"), cells / columns);
    return rows == 0 ? TableShape() : TableShape{columns, rows};
}

namespace {

// A row (`row`) or a column of empty cells after the last, one transaction.
void growTable(editor::EditorState &state, const editor::Node &table, bool row)
{
    const TableShape shape = tableShape(table);
    if (shape.columns == 0)
        return;
    std::vector<Json> cells;
    // A table of 3 columns and 2 rows gets the cells (0, 2), (1, 2) and (2, 2) for a new row, or
    // (3, 0) and (3, 1) for a new column.
    for (int i = 0; i < (row ? shape.columns : shape.rows); ++i)
        cells.push_back(row ? cellJson(i, shape.rows) : cellJson(shape.columns, i));
    const editor::NodePath path = table.path();
    editor::Transaction transaction = state.transaction();
    // New cells go after the existing children even for a column; their place in the grid is told
    // by the rowPosition and colPosition they carry.
    transaction.insertNodeJson(path + editor::NodePath{table.childCount()}, std::move(cells));
    // The new size counts from the drawn shape, not the stored one, so an oversized stored number
    // is replaced by one that fits the cells.
    transaction.updateNodeData(path, row ? Json{{"rowsLen", shape.rows + 1}}
                                         : Json{{"colsLen", shape.columns + 1}});
    state.apply(transaction);
}

} // namespace

void moveCaretBelowTable(BlockEditorView &view, const editor::Node &table)
{
    const editor::Node *next = table.nextSibling();
    if (next && next->hasDelta()) {
        view.moveCaretTo(BlockEditorView::keyOf(*next), 0);
        return;
    }
    editor::EditorState &state = view.state();
    const editor::NodePath below = editor::nextSiblingPath(table.path());
    editor::Transaction transaction = state.transaction();
    transaction.insertNode(below, *editor::makeTextNode(QStringLiteral("paragraph")));
    transaction.selectionAfter = editor::Selection::collapsed(below, 0);
    state.apply(transaction);
    // The key is taken from the node found in the document after the transaction, not from the
    // temporary node the paragraph was made from.
    if (const editor::Node *paragraph = state.document().nodeAt(below))
        view.moveCaretTo(BlockEditorView::keyOf(*paragraph), 0);
}

void addTableRow(editor::EditorState &state, const editor::Node &table)
{
    growTable(state, table, true);
}

void addTableColumn(editor::EditorState &state, const editor::Node &table)
{
    growTable(state, table, false);
}

TableBlock::TableBlock(QObject *parent) : EditorBlockBinding(parent) {}

void TableBlock::refresh()
{
    const editor::Node *table = node();
    const TableShape shape = table ? tableShape(*table) : TableShape();
    QVariantList cells;
    for (int row = 0; row < shape.rows; ++row) {
        for (int column = 0; column < shape.columns; ++column) {
            const editor::Node *cell = editor::tableCellAt(const_cast<editor::Node &>(*table), column, row);
            QStringList keys;
            if (cell)
                collectTextKeys(*cell, keys);
            // value(0) gives an empty string for a cell with no text block. Such a cell still gets
            // an entry, as a skipped one would shift the index of those after it.
            cells.append(QVariantMap{{QStringLiteral("key"), keys.value(0)},
                                     {QStringLiteral("keys"), keys},
                                     {QStringLiteral("row"), row},
                                     {QStringLiteral("column"), column},
                                     {QStringLiteral("header"), row == 0}});
        }
    }
    // Typing in a cell changes no cell: the grid is not drawn again under the caret.
    if (shape.columns == m_shape.columns && shape.rows == m_shape.rows && cells == m_cells)
        return;
    // The new state is stored before the signal, so a handler that reads the properties sees the
    // new grid.
    m_shape = shape;
    m_cells = std::move(cells);
    emit changed();
}

void TableBlock::addRow()
{
    if (const editor::Node *table = node(); table && editable())
        addTableRow(editor()->state(), *table);
}

void TableBlock::addColumn()
{
    if (const editor::Node *table = node(); table && editable())
        addTableColumn(editor()->state(), *table);
}

// Matches any text block of a cell, nested ones included. An empty key finds nothing.
int TableBlock::cellOf(const QString &key) const
{
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        if (!key.isEmpty() &&
            m_cells.at(i).toMap().value(QStringLiteral("keys")).toStringList().contains(key))
            return int(i);
    }
    return -1;
}

QString TableBlock::neighbourCell(const QString &key, int step) const
{
    const int at = cellOf(key);
    const qsizetype next = at + step;
    // The test of `at` is needed besides the range test: for an unknown key, -1 plus a step of 1
    // would land on cell 0.
    return at >= 0 && next >= 0 && next < m_cells.size()
               ? m_cells.at(next).toMap().value(QStringLiteral("key")).toString()
               : QString();
}

QString TableBlock::tabTarget(const QString &key, bool backward)
{
    const QString next = neighbourCell(key, backward ? -1 : 1);
    const int at = cellOf(key);
    // An empty `next` can also mean that the following cell has no text block, so the position is
    // checked too: a row is added from the very last cell and nowhere else.
    if (!next.isEmpty() || backward || at < 0 || at != m_cells.size() - 1 || !editable())
        return next;
    // The old size is the index of the new row's first cell: 6 cells before, so index 6. If the
    // list has not grown when addRow() returns, the answer is empty.
    const qsizetype added = m_cells.size();
    addRow();
    return added < m_cells.size() ? m_cells.at(added).toMap().value(QStringLiteral("key")).toString() : QString();
}

bool TableBlock::leaveBelow(const QString &key, int keyCode, int modifiers, bool onLastLine)
{
    const int at = cellOf(key);
    const editor::Node *table = node();
    if (at < 0 || !table || !editable() || m_cells.at(at).toMap().value(QStringLiteral("row")).toInt() != m_shape.rows - 1)
        return false;
    const QStringList keys = m_cells.at(at).toMap().value(QStringLiteral("keys")).toStringList();
    const editor::Node *block = editor()->nodeForKey(key);
    if (!block || keys.isEmpty() || keys.last() != key)
        return false;
    // The keypad modifier is not among those tested, so Enter on the number pad counts as plain.
    const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool down = keyCode == Qt::Key_Down && plain && onLastLine;
    const bool enter = (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) && plain && block->textLength() == 0;
    if (!down && !enter)
        return false;
    editor::EditorState &state = editor()->state();
    // An empty block Enter leaves behind goes, unless it is all the cell holds.
    if (enter && keys.size() > 1) {
        editor::Transaction transaction = state.transaction();
        transaction.deleteNodes(block->path());
        state.apply(transaction);
    }
    // The table is asked for again, since the deletion above may have changed the document since
    // `table` was read.
    moveCaretBelowTable(*editor(), *node());
    return true;
}

bool TableBlock::keyStopsAtCellEdge(const QString &key, int keyCode, int cursor, bool hasSelection) const
{
    // Backspace at the start of a cell's first block would join it to the cell before (or to the
    // block above the table); the cell's first block has nothing before it to join.
    const int at = cellOf(key);
    // In a later block of the cell, or with a selection, the answer is false and Backspace acts as
    // usual.
    return keyCode == Qt::Key_Backspace && cursor == 0 && !hasSelection && at >= 0 &&
           m_cells.at(at).toMap().value(QStringLiteral("key")).toString() == key;
}

} // namespace quellory
