// The block action menu: which entries a block gets, the block a turn-into makes, and the moves,
// duplicates and deletes, each one undo step.

#include "features/notes/editor/block_menu.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;

// A block's text as a delta. An empty string gives a delta with no inserts instead of one
// inserting nothing, while blanks such as "   " still make an insert, which the blank to-do below
// depends on.
Json text(const char *insert)
{
    return insert[0] ? Json::array({Json{{"insert", insert}}}) : Json::array();
}

// The children key is left out when there are none, so a leaf block carries no empty array.
Json todo(const char *insert, bool checked = false, Json children = Json::array())
{
    Json node{{"type", "todo_list"}, {"data", Json{{"delta", text(insert)}, {"checked", checked}}}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

Json block(const char *type, Json data = Json::object(), Json children = Json::array())
{
    Json node{{"type", type}, {"data", std::move(data)}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

// Wraps the blocks in the page that becomes the document's root, so root().childAt(i) is the i-th
// block given here.
Document documentOf(Json children)
{
    return Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}});
}

// Keeps the menu's order, so comparing the result with a list checks the order of the entries as
// well as which are there.
QStringList keysOf(const std::vector<BlockMenuItem> &items)
{
    QStringList keys;
    for (const BlockMenuItem &item : items)
        keys << item.key;
    return keys;
}

// In menu order. The to-do entry stands at index 6, which the check for the selected entry builds
// on.
const QStringList kTurnInto{"turnIntoText",     "turnIntoHeading1", "turnIntoHeading2",
                            "turnIntoHeading3", "turnIntoBullet",   "turnIntoNumbered",
                            "turnIntoTodo",     "turnIntoToggle",   "turnIntoQuote",
                            "turnIntoItemCard"};
// The entries that even a block without text, such as the divider, gets.
const QStringList kAlways{"moveUp", "moveDown", "duplicate", "delete"};

TEST(BlockMenuItemsTest, TaskEntriesCountTheDocumentsTaskableTodos)
{
    // A checked to-do, a blank one and one inside a table never count; a nested one does.
    const Json cell = block("table/cell", Json::object(), Json::array({todo("In a cell")}));
    // Two to-dos count here: "Call Ada" and "Nested", which sits under a bullet. The later checks
    // pick blocks by position: 1 is checked, 2 blank, 4 the table and 5 the divider.
    const Document document = documentOf(Json::array(
        {todo("Call Ada"), todo("Done", true), todo("   "), block("bulleted_list", Json{{"delta", text("x")}}, Json::array({todo("Nested")})),
         block("table", Json::object(), Json::array({cell})), block("divider")}));
    const editor::Node &root = document.root();
    const auto items = blockMenuItems(*root.childAt(0), true);
    EXPECT_EQ(keysOf(items), QStringList({"makeTask", "makeAllTasks"}) + kTurnInto + kAlways);
    EXPECT_EQ(items[1].label, QStringLiteral("Make all 2 to-dos tasks"));
    EXPECT_EQ(items[0].label, QStringLiteral("Make it a task"));
    // Two task entries come first and the to-do entry is at index 6 of the turn-into entries,
    // hence 8.
    EXPECT_TRUE(items[8].selected) << "the to-do's own kind";
    EXPECT_EQ(std::ranges::count_if(items, [](const BlockMenuItem &item) { return item.selected; }), 1);
    EXPECT_TRUE(items.back().destructive);

    EXPECT_EQ(keysOf(blockMenuItems(*root.childAt(0), false)), kTurnInto + kAlways) << "no task making here";
    EXPECT_EQ(keysOf(blockMenuItems(*root.childAt(1), true)), kTurnInto + kAlways) << "checked";
    EXPECT_EQ(keysOf(blockMenuItems(*root.childAt(2), true)), kTurnInto + kAlways) << "blank";
    EXPECT_EQ(keysOf(blockMenuItems(*root.childAt(5), true)), kAlways) << "a divider";
    // Down from the table through its cell to the to-do. It is offered both task entries itself,
    // although it is not part of the number in the label.
    const editor::Node &inCell = *root.childAt(4)->childAt(0)->childAt(0);
    EXPECT_EQ(keysOf(blockMenuItems(inCell, true)), QStringList({"makeTask", "makeAllTasks"}) + kTurnInto + kAlways);

    // With a single to-do that counts, making all of them tasks would do the same as making this
    // one, and the entry for all is not offered.
    const Document single = documentOf(Json::array({todo("Only"), block("paragraph", Json{{"delta", text("p")}})}));
    EXPECT_EQ(keysOf(blockMenuItems(*single.root().childAt(0), true)), QStringList({"makeTask"}) + kTurnInto + kAlways);
}

TEST(BlockMenuItemsTest, AHeadingMarksItsLevelAndDeepHeadingsMarkNothing)
{
    // The turn-into entries cover levels 1 to 3, so a heading of level 5 has no entry that could
    // be marked as its own kind.
    const Document document = documentOf(Json::array({block("heading", Json{{"delta", text("H")}, {"level", 2}}),
                                                      block("heading", Json{{"delta", text("H")}, {"level", 5}})}));
    const auto marked = [](const std::vector<BlockMenuItem> &items) {
        QStringList keys;
        for (const BlockMenuItem &item : items)
            if (item.selected)
                keys << item.key;
        return keys;
    };
    EXPECT_EQ(marked(blockMenuItems(*document.root().childAt(0), true)), QStringList{"turnIntoHeading2"});
    EXPECT_TRUE(marked(blockMenuItems(*document.root().childAt(1), true)).isEmpty());
}

TEST(ConvertBlockToKindTest, KeepsTextColourDirectionAndChildrenOnly)
{
    const Document document = documentOf(Json::array({block(
        "heading", Json{{"delta", text("Plan")}, {"level", 2}, {"bgColor", "yellow"}, {"textDirection", "rtl"}, {"align", "center"}},
        Json::array({block("paragraph", Json{{"delta", text("child")}})}))}));
    const auto converted = convertBlockToKind(QStringLiteral("turnIntoTodo"), *document.root().childAt(0));
    ASSERT_TRUE(converted);
    EXPECT_EQ((*converted)["type"], "todo_list");
    // The whole data object is compared, so a leftover key fails too: level and align must be
    // gone, and checked must be there from the start as false.
    EXPECT_EQ((*converted)["data"], (Json{{"delta", text("Plan")}, {"checked", false}, {"bgColor", "yellow"}, {"textDirection", "rtl"}}));
    ASSERT_EQ((*converted)["children"].size(), 1u);
    EXPECT_EQ((*converted)["children"][0]["data"]["delta"], text("child"));
    const auto toggle = convertBlockToKind(QStringLiteral("turnIntoToggle"), *document.root().childAt(0));
    EXPECT_EQ((*toggle)["data"]["collapsed"], false);
    EXPECT_EQ((*convertBlockToKind(QStringLiteral("turnIntoHeading3"), *document.root().childAt(0)))["data"]["level"], 3);
    // A key that is not a turn-into entry gives no block at all, rather than an unchanged copy.
    EXPECT_FALSE(convertBlockToKind(QStringLiteral("moveUp"), *document.root().childAt(0)));
}

// Lists the direct children only, each as its type and text, such as "heading:B". Nested blocks do
// not show up in it.
std::vector<std::string> textsOf(const editor::Node &parent)
{
    std::vector<std::string> texts;
    for (const auto &child : parent.children())
        texts.push_back(child->type().toStdString() + ":" + child->delta().plainText().toStdString());
    return texts;
}

TEST(RunBlockMenuActionTest, EachEditIsOneUndoStepAndMovesStopAtTheEnds)
{
    struct Case {
        const char *key;
        int block;
        bool applied;
        std::vector<std::string> after;
    };
    const std::vector<std::string> before{"paragraph:A", "heading:B", "paragraph:C"};
    // Moving up from the first place or down from the last is refused. makeTask is refused as
    // well: this function does not carry it out.
    const Case cases[] = {
        {"moveUp", 1, true, {"heading:B", "paragraph:A", "paragraph:C"}},
        {"moveDown", 1, true, {"paragraph:A", "paragraph:C", "heading:B"}},
        {"moveDown", 0, true, {"heading:B", "paragraph:A", "paragraph:C"}},
        {"moveUp", 0, false, before},
        {"moveDown", 2, false, before},
        {"duplicate", 1, true, {"paragraph:A", "heading:B", "heading:B", "paragraph:C"}},
        {"delete", 1, true, {"paragraph:A", "paragraph:C"}},
        {"turnIntoBullet", 1, true, {"paragraph:A", "bulleted_list:B", "paragraph:C"}},
        {"makeTask", 1, false, before},
    };
    // Each case gets a fresh state with an empty undo history, so canUndo() tells whether this
    // action alone recorded a step. A refused action must leave both the blocks and the history
    // untouched.
    for (const Case &c : cases) {
        EditorState state(documentOf(Json::array({block("paragraph", Json{{"delta", text("A")}}),
                                                  block("heading", Json{{"delta", text("B")}, {"level", 1}}),
                                                  block("paragraph", Json{{"delta", text("C")}})})));
        EXPECT_EQ(runBlockMenuAction(state, *state.document().root().childAt(c.block), QString::fromLatin1(c.key)), c.applied)
            << c.key << c.block;
        EXPECT_EQ(textsOf(state.document().root()), c.after) << c.key << c.block;
        EXPECT_EQ(state.canUndo(), c.applied) << c.key << c.block;
        if (!c.applied)
            continue;
        // Undone just once: an edit split over two steps, say a delete and then an insert for
        // turnIntoBullet, would stop halfway and not match the starting blocks.
        state.undo();
        EXPECT_EQ(textsOf(state.document().root()), before) << "one step back: " << c.key << c.block;
    }
}

TEST(RunBlockMenuActionTest, DeletingTheOnlyBlockLeavesAnEmptyParagraphButANestedOneGoes)
{
    EditorState only(documentOf(Json::array({block("heading", Json{{"delta", text("B")}, {"level", 1}},
                                                   Json::array({block("paragraph", Json{{"delta", text("kid")}})}))})));
    // The nested block has to go first, while its heading still exists. It is the only child of
    // its parent, but only the page must not run empty, so nothing takes its place.
    ASSERT_TRUE(runBlockMenuAction(only, *only.document().root().childAt(0)->childAt(0), QStringLiteral("delete")));
    EXPECT_EQ(only.document().root().childAt(0)->childCount(), 0) << "no paragraph in place of a nested block";
    ASSERT_TRUE(runBlockMenuAction(only, *only.document().root().childAt(0), QStringLiteral("delete")));
    // The replacement is a paragraph without text, not an emptied heading: the type changes along
    // with the content.
    EXPECT_EQ(textsOf(only.document().root()), std::vector<std::string>{"paragraph:"});
}

} // namespace
} // namespace quellory
