#pragma once

// A table of the note editor drawn as a grid: one cell per column and row, each editing its blocks
// in place (Enter starts another block in the cell), the first row as the header. Rows and columns
// are added at the end, one undo step each.

#include "features/editor/public/editor_block_binding.h"

#include <QVariantList>

namespace quellory {

class BlockEditorView;
namespace editor {
class EditorState;
class Node;
} // namespace editor

// How many columns and rows a table holds: its "colsLen" and "rowsLen" when they are whole numbers
// from 1 on, bounded by the cells present (so a stored 100000 by 100000 draws only what is there);
// 0 and 0 for a node that is no such table.
struct TableShape {
    int columns = 0;
    int rows = 0;
};
TableShape tableShape(const editor::Node &table);

// The caret goes to the start of the text block right after the table, into a new paragraph put
// there when the next block holds no text (or the table is the last block), one undo step.
void moveCaretBelowTable(BlockEditorView &view, const editor::Node &table);

// Adds a row below the last (a column to the right of the last) of empty cells, one transaction.
void addTableRow(editor::EditorState &state, const editor::Node &table);
void addTableColumn(editor::EditorState &state, const editor::Node &table);

class TableBlock : public quellory::EditorBlockBinding {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns NOTIFY changed)
    Q_PROPERTY(int rows READ rows NOTIFY changed)
    // Row by row: {"keys" (the cell's text blocks in order), "key" (the first, "" where the cell
    // has none), "row", "column", "header" (the first row)}.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)

public:
    explicit TableBlock(QObject *parent = nullptr);

    int columns() const { return m_shape.columns; }
    int rows() const { return m_shape.rows; }
    QVariantList cells() const { return m_cells; }
    bool editable() const { return viewEditable() && m_shape.columns > 0; }

    Q_INVOKABLE void addRow();
    Q_INVOKABLE void addColumn();
    // The first block of the cell after (step 1) or before (-1) the cell holding `key`, row by row;
    // "" past the ends.
    Q_INVOKABLE QString neighbourCell(const QString &key, int step) const;
    // Where Tab (Shift+Tab with `backward`) in block `key` goes: the first block of the cell after
    // (before) its cell; from the last cell of an editable table, a row is added and its first
    // cell's block is the answer. "" where Tab goes nowhere.
    Q_INVOKABLE QString tabTarget(const QString &key, bool backward);
    // A key in block `key` of a cell that must do nothing rather than reach out of the cell:
    // Backspace at the start of the cell's first block.
    Q_INVOKABLE bool keyStopsAtCellEdge(const QString &key, int keyCode, int cursor, bool hasSelection) const;
    // Down on the last line of the last block of a cell in the last row, or Enter in an empty last
    // block of such a cell (which goes), leaves the table: the caret goes to the start of the text
    // block after it, a new paragraph there when none follows. True when the key did that.
    Q_INVOKABLE bool leaveBelow(const QString &key, int keyCode, int modifiers, bool onLastLine);

private:
    void refresh() override;
    // The index of the cell holding block `key`; -1 when none does.
    int cellOf(const QString &key) const;

    TableShape m_shape;
    QVariantList m_cells;
};

} // namespace quellory
