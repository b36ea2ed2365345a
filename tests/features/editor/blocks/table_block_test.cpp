// The table block: the blocks each cell shows, Tab's way from cell to cell, the keys that stop at
// a cell's edge, and that typing in a cell does not draw the grid again while Enter's new block does.

#include "features/editor/blocks/table_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "tests/features/editor/export/export_test_blocks.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::EditorState;
namespace blocks = quellory::testing;

// A 2 × 1 table above a paragraph: the header cell holds "Item" and "Note", the body cell "Tent".
struct TableEditor {
    // The view is built from the state, so the state must be declared before it: members are
    // initialised in the order of their declaration, not in that of this list.
    TableEditor()
        : state(blocks::pageOf(blocks::block("table", std::nullopt, R"("colsLen":1,"rowsLen":2)",
                                             blocks::cell(0, 0, blocks::p("Item") + "," + blocks::p("Note")) +
                                                 "," + blocks::cell(1, 0, blocks::p("Tent"))) +
                               "," + blocks::p("After"))),
          view(state)
    {
        block.setEditor(&view);
        // The table is the first block of the page, and its key is what ties the block object to
        // that node.
        block.setBlockKey(BlockEditorView::keyOf(*state.document().root().children().front()));
    }
    // Finds a block by its whole current text and takes the first match, so the texts in a test
    // must differ. After "Tent" becomes "Tents" only the new text finds it. No match gives an
    // empty string.
    QString keyOf(const QString &text)
    {
        for (const editor::Node *node : state.document().allNodes())
            if (node->hasDelta() && node->delta().plainText() == text)
                return BlockEditorView::keyOf(*node);
        return {};
    }
    // The table has one column, so the index of a cell is also its row: 0 is the header and 1 the
    // body.
    QStringList keysOfCell(int index) const
    {
        return block.cells().at(index).toMap().value(QStringLiteral("keys")).toStringList();
    }

    EditorState state;
    BlockEditorView view;
    TableBlock block;
};

TEST(TableBlockTest, ACellShowsAllItsBlocksAndTabGoesFromCellToCell)
{
    TableEditor editor;
    // Stops the test if a cell is missing, since the lines below index into the list.
    ASSERT_EQ(editor.block.cells().size(), 2);
    EXPECT_EQ(editor.keysOfCell(0), (QStringList{editor.keyOf(u"Item"_qs), editor.keyOf(u"Note"_qs)}));
    EXPECT_EQ(editor.keysOfCell(1), QStringList{editor.keyOf(u"Tent"_qs)});

    struct Case {
        const char *from;
        int step;
        QString to;
    };
    // A step goes to the first block of the next cell, whichever block it starts from: "Item" and
    // "Note" both lead to "Tent", and back from "Tent" is "Item", not "Note". Past either end, or
    // from a block outside the table, the answer is empty.
    const std::vector<Case> cases = {
        {"Item", 1, editor.keyOf(u"Tent"_qs)},
        {"Note", 1, editor.keyOf(u"Tent"_qs)},
        {"Tent", -1, editor.keyOf(u"Item"_qs)},
        {"Tent", 1, QString()},
        {"Item", -1, QString()},
        {"After", 1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.step));
        EXPECT_EQ(editor.block.neighbourCell(editor.keyOf(QString::fromLatin1(c.from)), c.step), c.to);
    }
}

// The key is stopped only when all the conditions hold: Backspace, cursor at 0, nothing selected,
// and the block is the first of its cell. Each refused case breaks one of them.
TEST(TableBlockTest, BackspaceStopsOnlyAtTheStartOfACellsFirstBlock)
{
    TableEditor editor;
    struct Case {
        const char *block;
        int key;
        int cursor;
        bool selection;
        bool stops;
    };
    // "Note" at 0 is let through because the block above it is in the same cell, so the merge
    // stays inside. With a selection Backspace has text to delete, and "After" is not in the
    // table.
    const std::vector<Case> cases = {
        {"Item", Qt::Key_Backspace, 0, false, true},  {"Tent", Qt::Key_Backspace, 0, false, true},
        {"Note", Qt::Key_Backspace, 0, false, false}, // joins "Item" in the same cell
        {"Item", Qt::Key_Backspace, 2, false, false}, {"Item", Qt::Key_Backspace, 0, true, false},
        {"Item", Qt::Key_Return, 0, false, false},    {"After", Qt::Key_Backspace, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + std::to_string(c.key) + " at " + std::to_string(c.cursor));
        EXPECT_EQ(editor.block.keyStopsAtCellEdge(editor.keyOf(QString::fromLatin1(c.block)), c.key, c.cursor,
                                                  c.selection),
                  c.stops);
    }
}

TEST(TableBlockTest, EnterStartsABlockInTheCellAndTypingDrawsNothingAgain)
{
    TableEditor editor;
    // The spy is created after the block was set up, so the signals of the setup are not counted.
    QSignalSpy redrawn(&editor.block, &TableBlock::changed);
    // Offset 4 is the end of "Tent", so the letter typed next makes it "Tents".
    editor.view.setBlockSelection(editor.keyOf(u"Tent"_qs), 4, 4);
    editor.view.insertText(u"s"_qs);
    EXPECT_EQ(redrawn.count(), 0) << "typing changes no cell";

    // The block is looked up by its new text, and the split at 2 leaves "Te" and "nts".
    ASSERT_TRUE(editor.view.splitBlock(editor.keyOf(u"Tents"_qs), 2));
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_EQ(editor.keysOfCell(1), (QStringList{editor.keyOf(u"Te"_qs), editor.keyOf(u"nts"_qs)}))
        << "the rest of the text is a new block of the same cell";
    // The two are the table and "After". A block split out of its cell would have made a third.
    EXPECT_EQ(editor.state.document().root().childCount(), 2) << "nothing left the table";
}

// Tab in the last cell grows the table by a row and goes to its first cell; Shift+Tab there, or Tab
// in a read-only table, goes nowhere.
TEST(TableBlockTest, TabInTheLastCellAddsARowAndGoesToItsFirstCell)
{
    TableEditor editor;
    // Asking for the target also changes the document: forward from the last cell it first adds a
    // row, so the table goes from 2 rows to 3. Going backward adds nothing.
    const QString added = editor.block.tabTarget(editor.keyOf(u"Tent"_qs), false);
    ASSERT_EQ(editor.block.rows(), 3);
    ASSERT_FALSE(added.isEmpty());
    // With one column the new row's only cell has index 2, after the header and "Tent".
    EXPECT_EQ(added, editor.block.cells().at(2).toMap().value(QStringLiteral("key")).toString());
    EXPECT_EQ(editor.block.tabTarget(added, true), editor.keyOf(u"Tent"_qs));
    EXPECT_EQ(editor.block.tabTarget(editor.keyOf(u"Item"_qs), true), QString());

    // The added cell is now the last one, so the same forward call would add a fourth row if the
    // table could still be edited.
    editor.view.setReadOnly(true);
    EXPECT_EQ(editor.block.tabTarget(added, false), QString());
    EXPECT_EQ(editor.block.rows(), 3);
}

// Down on the last line of the last row, or Enter in an empty last block there, goes on below the
// table: into the paragraph after it, or into a new one when the table ends the note.
TEST(TableBlockTest, DownOrEnterInTheLastRowLeavesTheTable)
{
    struct Case {
        const char *name;
        bool tableLast;
        int key;
        bool onLastLine;
        bool emptyBlockFirst; // Enter's empty block typed in the cell first
        bool leaves;
    };
    // Down leaves only from the last line of the text, and Enter only from an empty block, so
    // Enter in "Tent" is left to split the text as usual.
    const Case cases[] = {
        {"Down into the paragraph after", false, Qt::Key_Down, true, false, true},
        {"Down at the end of the note", true, Qt::Key_Down, true, false, true},
        {"Down on an earlier line", true, Qt::Key_Down, false, false, false},
        {"Enter in text splits in the cell", true, Qt::Key_Return, true, false, false},
        {"Enter in an empty last block", true, Qt::Key_Return, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string table =
            blocks::block("table", std::nullopt, R"("colsLen":1,"rowsLen":2)",
                          blocks::cell(0, 0, blocks::p("Item")) + "," + blocks::cell(1, 0, blocks::p("Tent")));
        EditorState state(blocks::pageOf(c.tableLast ? table : table + "," + blocks::p("After")));
        BlockEditorView view(state);
        TableBlock block;
        block.setEditor(&view);
        block.setBlockKey(BlockEditorView::keyOf(*state.document().root().children().front()));
        QString from = block.cells().at(1).toMap().value(QStringLiteral("key")).toString();
        if (c.emptyBlockFirst) {
            // Offset 4 is the end of "Tent", so the split leaves the text whole and adds an empty
            // block after it, from which the key is then pressed.
            ASSERT_TRUE(view.splitBlock(from, 4));
            from = block.cells().at(1).toMap().value(QStringLiteral("keys")).toStringList().last();
        }
        // Created after the split, so a focus request made by the split is not recorded.
        QSignalSpy focus(&view, &BlockEditorView::focusRequested);
        EXPECT_EQ(block.leaveBelow(from, c.key, 0, c.onLastLine), c.leaves);
        // The same key from the header cell must be refused, because another row is below it. This
        // runs after the first call, so it also shows that the header stays refused once the table
        // was left.
        EXPECT_EQ(block.leaveBelow(block.cells().at(0).toMap().value(QStringLiteral("key")).toString(), c.key, 0,
                                   c.onLastLine),
                  false)
            << "the header row stays";
        if (!c.leaves)
            continue;
        const auto &top = state.document().root().children();
        // The count is 2 either way: an existing paragraph is used again, and a new one is added
        // only when the table was the last block.
        ASSERT_EQ(top.size(), 2u) << "one block below the table";
        EXPECT_EQ(top[1]->delta().plainText(), c.tableLast ? QString() : u"After"_qs);
        EXPECT_EQ(state.selection(), editor::Selection::collapsed({1}, 0));
        ASSERT_FALSE(focus.isEmpty());
        // The selection alone is not enough: the view also has to ask for focus in the block
        // below, whose key is the signal's first argument.
        EXPECT_EQ(focus.last().at(0).toString(), BlockEditorView::keyOf(*top[1]));
        // For Enter the empty block is removed from the cell on leaving, so only "Tent" stays. For
        // Down the cell had one block from the start.
        EXPECT_EQ(block.cells().at(1).toMap().value(QStringLiteral("keys")).toStringList().size(), 1)
            << "Enter's empty block went";
    }
}

} // namespace
} // namespace quellory
