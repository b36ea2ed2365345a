// The formatting bar: when a style counts as on, what each button does to the selected blocks,
// and when "Make it a task" is offered.

#include "features/notes/editor/editor_toolbar.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;
using editor::NodePath;
using editor::Selection;

Json block(const char *type, Json ops, Json extra = Json::object())
{
    Json data = std::move(extra);
    data["delta"] = std::move(ops);
    return Json{{"type", type}, {"data", std::move(data)}};
}

Json plain(const char *text)
{
    return Json::array({Json{{"insert", text}}});
}

std::unique_ptr<EditorState> stateOf(Json children, Selection selection)
{
    auto state = std::make_unique<EditorState>(
        Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}}));
    state->updateSelection(selection);
    return state;
}

Json blockJson(const EditorState &state, int index)
{
    return nodeToJson(*state.document().root().childAt(index));
}

QStringList namesOf(const std::vector<ToolbarButton> &buttons)
{
    QStringList names;
    for (const ToolbarButton &button : buttons)
        names << button.name;
    return names;
}

TEST(EditorToolbarTest, BoldOnAHalfBoldRangeMakesItAllBoldThenTakesItOff)
{
    const auto owned = stateOf(
        Json::array({block("paragraph", Json::array({Json{{"insert", "Half"}, {"attributes", Json{{"bold", true}}}}, Json{{"insert", " plain"}}}))}),
        Selection{{NodePath{0}, 0}, {NodePath{0}, 10}});
    EditorState &state = *owned;
    EXPECT_FALSE(isAttributeActive(state, "bold"));
    ASSERT_TRUE(runToolbarButton(state, QStringLiteral("bold")));
    EXPECT_TRUE(isAttributeActive(state, "bold"));
    EXPECT_EQ(blockJson(state, 0)["data"]["delta"], (Json::array({Json{{"insert", "Half plain"}, {"attributes", Json{{"bold", true}}}}})));
    EXPECT_TRUE(toolbarButtons(state, true)[0].active);
    ASSERT_TRUE(runToolbarButton(state, QStringLiteral("bold")));
    EXPECT_EQ(blockJson(state, 0)["data"]["delta"], plain("Half plain"));
    state.updateSelection(Selection::collapsed(NodePath{0}, 2));
    EXPECT_FALSE(isAttributeActive(state, "bold")) << "a caret has no range";
}

TEST(EditorToolbarTest, ListButtonsToggleAndKeepTextColourAndChildren)
{
    const Json heading = block("heading", plain("Plan"), Json{{"level", 2}, {"bgColor", "yellow"}});
    const auto owned = stateOf(Json::array({heading, block("bulleted_list", plain("Item"))}),
                                Selection{{NodePath{0}, 0}, {NodePath{0}, 4}});
    EditorState &state = *owned;
    runToolbarButton(state, QStringLiteral("bulleted_list"));
    EXPECT_EQ(blockJson(state, 0), (Json{{"type", "bulleted_list"}, {"data", Json{{"delta", plain("Plan")}, {"bgColor", "yellow"}}}}));
    EXPECT_EQ(state.selection(), (Selection{{NodePath{0}, 0}, {NodePath{0}, 4}})) << "the selection stays";
    state.updateSelection(Selection{{NodePath{0}, 1}, {NodePath{1}, 2}});
    runToolbarButton(state, QStringLiteral("bulleted_list"));
    EXPECT_EQ(blockJson(state, 0)["type"], "paragraph") << "already a bullet list: back to text";
    EXPECT_EQ(blockJson(state, 1)["type"], "paragraph");
    state.undo();
    EXPECT_EQ(blockJson(state, 1)["type"], "bulleted_list") << "one step for both blocks";
    runToolbarButton(state, QStringLiteral("todo_list"));
    EXPECT_EQ(blockJson(state, 0)["data"]["checked"], false);
}

TEST(EditorToolbarTest, ADividerFollowsTheFirstSelectedBlockAndClearingLeavesPlainParagraphs)
{
    const Json bold = block("paragraph", Json::array({Json{{"insert", "Loud"}, {"attributes", Json{{"bold", true}, {"href", "https://a.example"}}}}}));
    const auto owned = stateOf(Json::array({block("heading", plain("Title"), Json{{"level", 1}}), bold}),
                                Selection{{NodePath{0}, 1}, {NodePath{1}, 4}});
    EditorState &state = *owned;
    runToolbarButton(state, QStringLiteral("clear"));
    EXPECT_EQ(blockJson(state, 0)["type"], "paragraph");
    EXPECT_EQ(blockJson(state, 1), block("paragraph", plain("Loud")));
    state.undo();
    EXPECT_EQ(blockJson(state, 0)["type"], "heading") << "one step";

    runToolbarButton(state, QStringLiteral("divider"));
    const editor::Node &root = state.document().root();
    ASSERT_EQ(root.childCount(), 4);
    EXPECT_EQ(root.childAt(1)->type(), QStringLiteral("divider"));
    EXPECT_EQ(root.childAt(2)->type(), QStringLiteral("paragraph"));
    EXPECT_EQ(state.selection(), Selection::collapsed(NodePath{2}, 0));
}

TEST(EditorToolbarTest, MakeItATaskNeedsAnOpenToDoWithText)
{
    const Json done = block("todo_list", plain("Done"), Json{{"checked", true}});
    const Json blank = block("todo_list", plain("  "), Json{{"checked", false}});
    const Json open = block("todo_list", plain("Call"), Json{{"checked", false}});
    const Selection both{{NodePath{0}, 0}, {NodePath{1}, 1}};
    EXPECT_FALSE(namesOf(toolbarButtons(*stateOf(Json::array({done, blank}), both), true)).contains(QStringLiteral("makeTask")));
    const auto owned = stateOf(Json::array({done, open}), both);
    const EditorState &offered = *owned;
    EXPECT_EQ(taskCandidatesIn(offered).size(), 1u);
    EXPECT_EQ(namesOf(toolbarButtons(offered, true)),
              (QStringList{"bold", "italic", "underline", "strikethrough", "code", "quote", "bulleted_list",
                           "numbered_list", "todo_list", "makeTask", "link", "divider", "clear"}));
    EXPECT_FALSE(namesOf(toolbarButtons(offered, false)).contains(QStringLiteral("makeTask")));
    EXPECT_EQ(toolbarButtons(offered, true)[0].label, QStringLiteral("Bold (Ctrl+B)"));
}

} // namespace
} // namespace quellory
