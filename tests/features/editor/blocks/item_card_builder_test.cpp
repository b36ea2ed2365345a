// Which nodes the editor shows as an item card, and the quiet fallback for the others: a node whose
// data has the wrong kinds is never shown as a card nor changed by it.

#include "features/editor/blocks/card_icon_color_sheet.h"
#include "features/editor/blocks/inline_field_editor.h"
#include "features/editor/blocks/item_card_block.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

Document documentOf(Json block)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", Json::array({std::move(block)})}}}});
}

Json withText(Json data)
{
    data["delta"] = Json::array({Json{{"insert", "A fruit"}}});
    return data;
}

TEST(ItemCardBlockBuilderTest, AcceptsOnlyWellFormedCardsWithText)
{
    struct Case {
        const char *what;
        Json node;
        bool accepted;
    };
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
        const Document document = documentOf(c.node);
        EXPECT_EQ(ItemCardBlockBuilder::accepts(*document.root().childAt(0)), c.accepted) << c.what;
    }
}

TEST(ItemCardBlockBuilderTest, TheFallbackNeverChangesItsNode)
{
    EditorState state(documentOf(Json{{"type", "item_card"}, {"data", withText(Json{{"label", "Apple"}, {"icon", "star"}})}}));
    const std::string before = state.document().toJsonUtf8();
    int transactions = 0;
    QObject::connect(&state, &EditorState::transactionApplied, [&](const editor::TransactionEvent &) { ++transactions; });
    BlockEditorView view(state);
    const QString key = BlockEditorView::keyOf(*state.document().root().childAt(0));

    ItemCardBlock block;
    block.setEditor(&view);
    block.setBlockKey(key);
    EXPECT_FALSE(block.readable());
    EXPECT_FALSE(block.editable());
    block.startLabel();
    block.labelField()->commit();
    block.startExample();
    block.exampleField()->commit();

    CardIconColorSheet sheet(&view, key);
    sheet.chooseIcon(61585);
    sheet.chooseColor(-1);

    EXPECT_EQ(transactions, 0);
    EXPECT_EQ(state.document().toJsonUtf8(), before);
}

TEST(ItemCardBlockBuilderTest, BackspaceNeverMergesABlockIntoACardShownAsTheFallback)
{
    const auto pageOf = [](Json card) {
        return Document::fromJson(Json{{"document", Json{{"type", "page"},
                                                         {"children", Json::array({std::move(card),
                                                                                   Json{{"type", "paragraph"},
                                                                                        {"data", withText(Json::object())}}})}}}});
    };
    for (const bool readable : {false, true}) {
        EditorState state(pageOf(Json{{"type", "item_card"}, {"data", withText(Json{{"icon", readable ? Json(1) : Json("x")}})}}));
        BlockEditorView view(state);
        std::vector<EditorKeyCommand> commands = standardEditorKeyCommands();
        commands.insert(commands.begin(), keepUnreadableCardCommand());
        view.setCommands(std::move(commands));
        const QString paragraph = BlockEditorView::keyOf(*state.document().root().childAt(1));
        const bool handled = view.handleKey(paragraph, Qt::Key_Backspace, 0, QString(), false, 0, false, true, true);
        EXPECT_TRUE(handled) << readable;
        EXPECT_EQ(state.document().root().childCount(), readable ? 1 : 2) << (readable ? "a card takes the text" : "kept apart");
    }
}

} // namespace
} // namespace quellory
