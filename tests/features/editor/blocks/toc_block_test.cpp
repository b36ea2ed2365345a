// The table of contents block: which headings it lists and how, that it is redrawn only when the
// headings change, and the hint of an empty one.

#include "features/editor/blocks/toc_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// The level is taken as Json so that a test can pass one of the wrong kind, such as the text "2".
// An empty text gives an empty delta, not an insert of nothing.
Json heading(Json level, const char *text)
{
    Json data{{"level", std::move(level)}, {"delta", Json::array()}};
    if (*text)
        data["delta"] = Json::array({Json{{"insert", text}}});
    return Json{{"type", "heading"}, {"data", std::move(data)}};
}

Json paragraph(const char *text)
{
    return Json{{"type", "paragraph"}, {"data", {{"delta", Json::array({Json{{"insert", text}}})}}}};
}

Document page(Json children)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}});
}

// The contents block is inserted through a transaction after the view exists, then found as the
// page's last child. The paths of the blocks given by a test therefore stay as they were.
struct TocEditor {
    explicit TocEditor(Json children) : state(page(std::move(children))), view(state)
    {
        // The block itself goes last.
        editor::Transaction add = state.transaction();
        // An index equal to the number of children appends: with two blocks on the page the new
        // one goes to {2}.
        add.insertNodeJson({int(state.document().root().childCount())}, {Json{{"type", "toc"}}});
        state.apply(add);
        block.setEditor(&view);
        block.setBlockKey(BlockEditorView::keyOf(*state.document().root().children().back()));
    }
    // Joins number, text and indent into one string, such as "2. Budget @12", so that a comparison
    // covers all three.
    QStringList rows() const
    {
        QStringList shown;
        for (const QVariant &entry : block.entries()) {
            const QVariantMap map = entry.toMap();
            shown << map["number"].toString() + " " + map["text"].toString() + " @" +
                         map["indent"].toString();
        }
        return shown;
    }

    EditorState state;
    BlockEditorView view;
    TableOfContentsBlock block;
};

TEST(TableOfContentsBlockTest, ListsThePagesHeadingsNumberedAndIndentedByLevel)
{
    const Json toggle{{"type", "toggle_list"},
                      {"data", {{"delta", Json::array({Json{{"insert", "More"}}})}}},
                      {"children", Json::array({heading(2, "Hidden")})}};
    // Level 1 is indented by 0, level 2 by 12 and level 3 by 16. Level 9 is treated like 3, and
    // the text "2" like level 1. Numbers run on whatever the level, equal texts are both listed,
    // and the heading inside the toggle is left out.
    TocEditor editor(
        Json::array({heading(1, "Plan"), paragraph("text"), heading(2, "Budget"), heading(2, "Budget"),
                     heading(9, "Deep"), heading("2", "Odd"), heading(3, ""), toggle}));
    EXPECT_EQ(editor.rows(), (QStringList{"1. Plan @0", "2. Budget @12", "3. Budget @12", "4. Deep @16",
                                          "5. Odd @0", "6. Untitled @16"}));
    EXPECT_FALSE(editor.block.showsHint());
}

TEST(TableOfContentsBlockTest, RedrawnOnlyWhenAHeadingsLevelOrTextChanges)
{
    TocEditor editor(Json::array({heading(2, "Budget"), paragraph("text")}));
    // Created after the contents block was inserted, so the count starts at 0 for the edits below.
    QSignalSpy redrawn(&editor.block, &TableOfContentsBlock::entriesChanged);
    editor::Transaction typing = editor.state.transaction();
    typing.insertText({1}, 4, " more");
    editor.state.apply(typing);
    EXPECT_EQ(redrawn.count(), 0) << "typing in a paragraph";

    editor::Transaction deeper = editor.state.transaction();
    // Only the level is given and the heading keeps its text, as the row still reads "Budget" with
    // the indent of level 3.
    deeper.updateNodeData({0}, Json{{"level", 3}});
    editor.state.apply(deeper);
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_EQ(editor.rows(), QStringList{"1. Budget @16"});

    editor::Transaction renamed = editor.state.transaction();
    // Offset 6 is the end of "Budget", so the text becomes "Budgets".
    renamed.insertText({0}, 6, "s");
    editor.state.apply(renamed);
    EXPECT_EQ(editor.rows(), QStringList{"1. Budgets @16"});
}

TEST(TableOfContentsBlockTest, WithoutHeadingsAnEditableNoteShowsTheHintAndAReadOnlyOneNothing)
{
    TocEditor editor(Json::array({paragraph("text")}));
    EXPECT_TRUE(editor.block.entries().isEmpty());
    EXPECT_TRUE(editor.block.showsHint());
    EXPECT_EQ(editor.block.hint(), "Add headings to build a table of contents");
    // The hint depends on the view's current state as well as on the empty list, so it goes away
    // without a change to the document.
    editor.view.setReadOnly(true);
    EXPECT_FALSE(editor.block.showsHint());
}

} // namespace
} // namespace quellory
