// Which nodes the editor shows as an item card, and the quiet fallback for the others: a node whose
// data has the wrong kinds is never shown as a card nor changed by it.

#include "features/editor/blocks/block_check.h"
#include "features/editor/public/card_icon_color_sheet.h"
#include "features/editor/blocks/inline_field_editor.h"
#include "features/editor/public/item_card_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// The anonymous namespace keeps this helper local to its file, so one with the same name and
// parameters elsewhere does not clash with it.
Document documentOf(Json block)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({std::move(block)})}}}});
}

// Returns only the data, with its "delta" set to "A fruit", so each case chooses the node's type
// itself. A case about missing text has to build its data without this helper.
Json withText(Json data)
{
    data["delta"] = Json::array({Json{{"insert", "A fruit"}}});
    return data;
}

// A card needs its type and a "delta", which may be an empty list. The other keys may be missing,
// but one value of the wrong kind rejects the whole card.
TEST(ItemCardBlockBuilderTest, AcceptsOnlyWellFormedCardsWithText)
{
    struct Case {
        const char *what;
        Json node;
        bool accepted;
    };
    // Kinds are compared strictly, with no conversion: the text "61585" is not an icon number, and
    // 1.5 is not a colour because it is not whole. A null icon counts as an absent one.
    const Case cases[] = {
        {"a plain card", Json{{"type", "item_card"}, {"data", withText(Json{{"label", "Apple"}})}}, true},
        {"every key of its kind",
         Json{{"type", "item_card"},
              {"data", withText(Json{{"label", "A"}, {"example", "B"}, {"icon", 61585}, {"color", 4286219616}})}},
         true},
        {"icon absent or null", Json{{"type", "item_card"}, {"data", withText(Json{{"icon", nullptr}})}}, true},
        {"an empty text", Json{{"type", "item_card"}, {"data", Json{{"delta", Json::array()}}}}, true},
        {"icon as a text", Json{{"type", "item_card"}, {"data", withText(Json{{"icon", "61585"}})}}, false},
        {"colour as a fraction", Json{{"type", "item_card"}, {"data", withText(Json{{"color", 1.5}})}}, false},
        {"label as a number", Json{{"type", "item_card"}, {"data", withText(Json{{"label", 3}})}}, false},
        {"example as an object", Json{{"type", "item_card"}, {"data", withText(Json{{"example", Json::object()}})}}, false},
        {"no text", Json{{"type", "item_card"}, {"data", Json{{"label", "Apple"}}}}, false},
        {"a node-level key of the wrong kind", Json{{"type", "item_card"}, {"data", withText(Json{{"bgColor", 3}})}}, false},
        {"a link that is not a text",
         Json{{"type", "item_card"},
              {"data", Json{{"delta", Json::array({Json{{"insert", "x"}, {"attributes", Json{{"href", 1}}}}})}}}},
         false},
        {"another type", Json{{"type", "paragraph"}, {"data", withText(Json::object())}}, false},
    };
    for (const Case &c : cases) {
        // The document is kept in a local because childAt() gives a reference into it, which must
        // stay valid during the check.
        const Document document = documentOf(c.node);
        EXPECT_EQ(ItemCardBlockBuilder::accepts(*document.root().childAt(0)), c.accepted) << c.what;
    }
}

// Select all reaches from the first block's start to the last block's end; a last block the editor
// cannot show is reached at its start only.
TEST(ItemCardBlockBuilderTest, SelectAllEndsAtTheStartOfALastBlockShownAsUnreadable)
{
    struct Case {
        const char *what;
        Json last;
        qsizetype end;
    };
    // The end offset of a readable card is the length of its text, and "A fruit" has 7 characters.
    // The unreadable card holds the same text, so only the check can make its end 0.
    const Case cases[] = {
        {"a readable card", Json{{"type", "item_card"}, {"data", withText(Json{{"label", "Apple"}})}}, 7},
        {"an unreadable card", Json{{"type", "item_card"}, {"data", withText(Json{{"icon", "star"}})}}, 0},
    };
    for (const Case &c : cases) {
        // The paragraph comes first, so the selection starts in a readable block at path {0} and
        // the card under test is the last block, at path {1}.
        Json page{{"type", "page"},
                  {"children", Json::array({Json{{"type", "paragraph"}, {"data", withText(Json::object())}}, c.last})}};
        EditorState state(Document::fromJson(Json{{"document", page}}));
        BlockEditorView view(state);
        // Set before selectAll(), since where the selection ends depends on whether the last block
        // is shown.
        view.setBlockCheck(blockIsShown);
        view.selectAll();
        // An assertion that stops the test, because the next lines dereference the optional
        // selection.
        ASSERT_TRUE(state.selection().has_value()) << c.what;
        EXPECT_EQ(state.selection()->start, (editor::Position{{0}, 0})) << c.what;
        EXPECT_EQ(state.selection()->end, (editor::Position{{1}, c.end})) << c.what;
    }
}

// Goes through every way of writing used here, the two inline fields and the two kinds of tap on
// the sheet, and expects none of them to reach an unreadable card.
TEST(ItemCardBlockBuilderTest, TheFallbackNeverChangesItsNode)
{
    // The label is well formed and only the icon has the wrong kind. Even so the label cannot be
    // edited, because readability is decided for the node as a whole.
    EditorState state(documentOf(Json{{"type", "item_card"}, {"data", withText(Json{{"label", "Apple"}, {"icon", "star"}})}}));
    const std::string before = state.document().toJsonUtf8();
    int transactions = 0;
    // No phase is filtered out here, so a signal of any phase would make the count differ from 0.
    QObject::connect(&state, &EditorState::transactionApplied, [&](const editor::TransactionEvent &) { ++transactions; });
    BlockEditorView view(state);
    const QString key = BlockEditorView::keyOf(*state.document().root().childAt(0));

    ItemCardBlock block;
    block.setEditor(&view);
    block.setBlockKey(key);
    EXPECT_FALSE(block.readable());
    EXPECT_FALSE(block.editable());
    // The start is refused, so the field stays idle and the commit after it has nothing to write.
    // The example goes the same way.
    block.startLabel();
    block.labelField()->commit();
    block.startExample();
    block.exampleField()->commit();

    CardIconColorSheet sheet(&view, key);
    // 61585 is an icon the sheet knows and -1 is its value for clearing, so both taps would be
    // written on a readable card; here it is the node that stops them.
    sheet.chooseIcon(61585);
    sheet.chooseColor(-1);

    // The two checks support each other: no transaction was signalled, and the serialised document
    // is the same text as before.
    EXPECT_EQ(transactions, 0);
    EXPECT_EQ(state.document().toJsonUtf8(), before);
}

TEST(ItemCardBlockBuilderTest, BackspaceNeverMergesABlockIntoACardShownAsTheFallback)
{
    // The card comes first, so Backspace in the paragraph after it has the card as the block to
    // merge into.
    const auto pageOf = [](Json card) {
        return Document::fromJson(Json{{"document", Json{{"type", "page"},
                                                         {"children", Json::array({std::move(card),
                                                                                   Json{{"type", "paragraph"},
                                                                                        {"data", withText(Json::object())}}})}}}});
    };
    // The two runs differ only in the icon: "x" has the wrong kind, while 1 is a whole number and
    // enough for the card to be readable.
    for (const bool readable : {false, true}) {
        EditorState state(pageOf(Json{{"type", "item_card"}, {"data", withText(Json{{"icon", readable ? Json(1) : Json("x")}})}}));
        BlockEditorView view(state);
        view.setBlockCheck(blockIsShown);
        std::vector<EditorKeyCommand> commands = standardEditorKeyCommands();
        // Put in front of the standard commands, so that it comes before the one that merges the
        // paragraph into the block above.
        commands.insert(commands.begin(), keepUnreadableBlockCommand());
        view.setCommands(std::move(commands));
        const QString paragraph = BlockEditorView::keyOf(*state.document().root().childAt(1));
        const bool handled = view.handleKey(paragraph, Qt::Key_Backspace, 0, QString(), false, 0, false, true, true);
        // The key counts as handled in both runs. For the unreadable card this means Backspace is
        // used up without changing the page.
        EXPECT_TRUE(handled) << readable;
        // After a merge the paragraph is gone and 1 block is left; next to the unreadable card
        // both blocks remain.
        EXPECT_EQ(state.document().root().childCount(), readable ? 1 : 2) << (readable ? "a card takes the text" : "kept apart");
    }
}

// Every kind of block the editor draws, and what makes it the box instead; the box's row takes no
// text, and its block stays exactly as it was read.
TEST(BlockCheckTest, EveryKindOfBlockThatCannotBeDrawnIsShownAsTheBox)
{
    const Json text = Json::array({Json{{"insert", "x"}}});
    struct Case {
        const char *what;
        Json block;
        bool shown;
    };
    // A block fails for a required value that is missing or unusable, such as a task without
    // "task_id" or an image with an empty url, and also for an optional key of the wrong kind. A
    // null icon passes like an absent one. The contents block needs no data at all but may not
    // have children.
    const Case cases[] = {
        {"a paragraph", Json{{"type", "paragraph"}, {"data", {{"delta", text}}}}, true},
        {"a paragraph whose bgColor is a number",
         Json{{"type", "paragraph"}, {"data", {{"delta", text}, {"bgColor", 3}}}}, false},
        {"a heading whose level is text",
         Json{{"type", "heading"}, {"data", {{"delta", text}, {"level", "2"}}}}, false},
        {"a type without a builder", Json{{"type", "poll"}, {"data", {{"delta", text}}}}, false},
        {"a code block", Json{{"type", "code"}, {"data", {{"delta", text}, {"language", "cpp"}}}}, true},
        {"a code block without text", Json{{"type", "code"}, {"data", {{"language", "cpp"}}}}, false},
        {"a callout whose icon is a number",
         Json{{"type", "callout"}, {"data", {{"delta", text}, {"icon", 4}}}}, false},
        {"an item card whose icon is text",
         Json{{"type", "item_card"}, {"data", {{"delta", text}, {"icon", "x"}}}}, false},
        {"an item card with a null icon",
         Json{{"type", "item_card"}, {"data", {{"delta", text}, {"icon", nullptr}}}}, true},
        {"a toggle whose collapsed is text",
         Json{{"type", "toggle_list"}, {"data", {{"delta", text}, {"collapsed", "no"}}}}, false},
        {"an image", Json{{"type", "image"}, {"data", {{"url", "https://example.com/a.png"}}}}, true},
        {"an image whose url is a number", Json{{"type", "image"}, {"data", {{"url", 5}}}}, false},
        {"an image with an empty url", Json{{"type", "image"}, {"data", {{"url", ""}}}}, false},
        {"an image whose url holds a control character",
         Json{{"type", "image"}, {"data", {{"url", "https://a\u0007"}}}}, false},
        {"a task block", Json{{"type", "task"}, {"data", {{"task_id", "t1"}, {"title", "Call"}}}}, true},
        {"a task block without its task", Json{{"type", "task"}, {"data", {{"title", "Call"}}}}, false},
        {"a contents block", Json{{"type", "toc"}}, true},
        {"a contents block with children",
         Json{{"type", "toc"},
              {"children", Json::array({Json{{"type", "paragraph"}, {"data", {{"delta", text}}}}})}},
         false},
    };
    for (const Case &c : cases) {
        EditorState state(Document::fromJson(
            Json{{"document", Json{{"type", "page"}, {"children", Json::array({c.block})}}}}));
        const std::string before = state.document().toJsonUtf8();
        // This reference points into the state's document. It can be used to the end of the loop
        // body because nothing there edits the document.
        const editor::Node &block = *state.document().root().childAt(0);
        // The same verdict is read in three ways: from the check itself, from the view by the
        // block's key, and from the role in the view's block model. The last two say unreadable,
        // so they are the opposite of the first.
        EXPECT_EQ(blockIsShown(block), c.shown) << c.what;
        BlockEditorView view(state);
        view.setBlockCheck(blockIsShown);
        EXPECT_EQ(view.unreadable(BlockEditorView::keyOf(block)), !c.shown) << c.what;
        EXPECT_EQ(view.blocks()->index(0, 0).data(BlockEditorView::UnreadableRole).toBool(), !c.shown)
            << c.what;
        // Compared last, after the view has been built and asked, so it shows that neither the
        // check nor the view repaired or dropped anything in the block.
        EXPECT_EQ(state.document().toJsonUtf8(), before) << c.what;
    }
}

} // namespace
} // namespace quellory
