// The formatting bar: when a style counts as on, what each button does to the selected blocks,
// and when "Make it a task" is offered.

#include "features/editor/public/unified_editor_model.h"
#include "features/notes/editor/editor_toolbar.h"

#include "platform/editor/view/block_editor_view.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;
using editor::NodePath;
using editor::Selection;

// `extra` holds the block's other data, such as a level or a colour. The delta is set last and
// would replace one given there.
Json block(const char *type, Json ops, Json extra = Json::object())
{
    Json data = std::move(extra);
    data["delta"] = std::move(ops);
    return Json{{"type", type}, {"data", std::move(data)}};
}

// A delta of one insert without attributes. Comparing with it also proves that no style is left,
// since an extra key would make the JSON differ.
Json plain(const char *text)
{
    return Json::array({Json{{"insert", text}}});
}

// The selection is set after the document is built, as its paths refer to the blocks in
// `children`: {0} is the first of them.
std::unique_ptr<EditorState> stateOf(Json children, Selection selection)
{
    auto state = std::make_unique<EditorState>(
        Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}}));
    state->updateSelection(selection);
    return state;
}

// Gives a copy of a top-level block as it is now, so it has to be fetched again after each change.
// Comparing whole blocks also catches data keys that should have gone.
Json blockJson(const EditorState &state, int index)
{
    return nodeToJson(*state.document().root().childAt(index));
}

// Keeps the order of the buttons, so a comparison with a full list checks their places too.
QStringList namesOf(const std::vector<ToolbarButton> &buttons)
{
    QStringList names;
    for (const ToolbarButton &button : buttons)
        names << button.name;
    return names;
}

// "Half" covers offsets 0 to 4 and " plain" 4 to 10, so the selection takes in both runs, of which
// only the first is bold.
TEST(EditorToolbarTest, BoldOnAHalfBoldRangeMakesItAllBoldThenTakesItOff)
{
    const auto owned = stateOf(
        Json::array({block("paragraph", Json::array({Json{{"insert", "Half"}, {"attributes", Json{{"bold", true}}}}, Json{{"insert", " plain"}}}))}),
        Selection{{NodePath{0}, 0}, {NodePath{0}, 10}});
    EditorState &state = *owned;
    // A style counts as on only when the whole range has it, which is why the first press adds
    // bold instead of removing it.
    EXPECT_FALSE(isAttributeActive(state, "bold"));
    ASSERT_TRUE(runToolbarButton(state, QStringLiteral("bold")));
    EXPECT_TRUE(isAttributeActive(state, "bold"));
    // The two runs now have the same attributes and are expected as one insert, not as two
    // neighbours.
    EXPECT_EQ(blockJson(state, 0)["data"]["delta"], (Json::array({Json{{"insert", "Half plain"}, {"attributes", Json{{"bold", true}}}}})));
    EXPECT_TRUE(toolbarButtons(state, true)[0].active);
    ASSERT_TRUE(runToolbarButton(state, QStringLiteral("bold")));
    EXPECT_EQ(blockJson(state, 0)["data"]["delta"], plain("Half plain"));
    state.updateSelection(Selection::collapsed(NodePath{0}, 2));
    EXPECT_FALSE(isAttributeActive(state, "bold")) << "a caret has no range";
}

// Ctrl+B at a caret claims the key from the window and bolds the text typed next; pressed again it
// takes the bold off what is typed after; another block forgets it.
TEST(EditorToolbarTest, CtrlBAtACaretStylesTheTextTypedNext)
{
    // The caret is at offset 4, the end of "Plan", so what is typed next follows plain text.
    const auto owned = stateOf(Json::array({block("paragraph", plain("Plan")), block("paragraph", plain("Next"))}),
                               Selection::collapsed(NodePath{0}, 4));
    EditorState &state = *owned;
    BlockEditorView view(state);
    const EditorKeyCommand command = inlineStyleKeyCommand();
    EditorKeyEvent ctrlB;
    ctrlB.key = Qt::Key_B;
    ctrlB.modifiers = Qt::ControlModifier;
    // Asking for the claim must not switch the style itself: the single handle() below is what
    // turns bold on, and a second switch would turn it off again.
    ASSERT_TRUE(command.claims(view, ctrlB)) << "ahead of the window's Ctrl+B";
    ASSERT_TRUE(command.handle(view, ctrlB));
    state.insertTextAtSelection(QStringLiteral(" loud"));
    // The caret now stands right after bold text, which typed text could take its style from; this
    // press has to keep " calm" plain all the same.
    ASSERT_TRUE(command.handle(view, ctrlB));
    state.insertTextAtSelection(QStringLiteral(" calm"));
    EXPECT_EQ(blockJson(state, 0)["data"]["delta"],
              Json::parse(R"([{"insert":"Plan"},{"insert":" loud","attributes":{"bold":true}},{"insert":" calm"}])"));

    // Bold is asked for at the end of the first block, but nothing is typed there before the caret
    // moves to the second.
    ASSERT_TRUE(command.handle(view, ctrlB));
    state.updateSelection(Selection::collapsed(NodePath{1}, 0));
    state.insertTextAtSelection(QStringLiteral("x"));
    EXPECT_EQ(blockJson(state, 1)["data"]["delta"], plain("xNext")) << "the style stayed where it was asked for";
}

TEST(EditorToolbarTest, ListButtonsToggleAndKeepTextColourAndChildren)
{
    // Carries one value that belongs to headings (level) and one that any text block may keep
    // (bgColor); the conversion has to drop the first and keep the second.
    const Json heading = block("heading", plain("Plan"), Json{{"level", 2}, {"bgColor", "yellow"}});
    const auto owned = stateOf(Json::array({heading, block("bulleted_list", plain("Item"))}),
                                Selection{{NodePath{0}, 0}, {NodePath{0}, 4}});
    EditorState &state = *owned;
    runToolbarButton(state, QStringLiteral("bulleted_list"));
    EXPECT_EQ(blockJson(state, 0), (Json{{"type", "bulleted_list"}, {"data", Json{{"delta", plain("Plan")}, {"bgColor", "yellow"}}}}));
    EXPECT_EQ(state.selection(), (Selection{{NodePath{0}, 0}, {NodePath{0}, 4}})) << "the selection stays";
    // From offset 1 of the first block to offset 2 of the second: both are covered only in part,
    // yet a list button converts whole blocks.
    state.updateSelection(Selection{{NodePath{0}, 1}, {NodePath{1}, 2}});
    // Both selected blocks are bullet lists by now, so the same button turns them back.
    runToolbarButton(state, QStringLiteral("bulleted_list"));
    EXPECT_EQ(blockJson(state, 0)["type"], "paragraph") << "already a bullet list: back to text";
    EXPECT_EQ(blockJson(state, 1)["type"], "paragraph");
    state.undo();
    EXPECT_EQ(blockJson(state, 1)["type"], "bulleted_list") << "one step for both blocks";
    // After the undo both blocks are bullet lists again. A different list button converts them
    // directly, and a new to-do starts with checked set to false.
    runToolbarButton(state, QStringLiteral("todo_list"));
    EXPECT_EQ(blockJson(state, 0)["data"]["checked"], false);
}

TEST(EditorToolbarTest, ADividerFollowsTheFirstSelectedBlockAndClearingLeavesPlainParagraphs)
{
    // The run carries a link besides bold, so clearing is tested on both; the plain block expected
    // below has neither.
    const Json bold = block("paragraph", Json::array({Json{{"insert", "Loud"}, {"attributes", Json{{"bold", true}, {"href", "https://a.example"}}}}}));
    const auto owned = stateOf(Json::array({block("heading", plain("Title"), Json{{"level", 1}}), bold}),
                                Selection{{NodePath{0}, 1}, {NodePath{1}, 4}});
    EditorState &state = *owned;
    runToolbarButton(state, QStringLiteral("clear"));
    EXPECT_EQ(blockJson(state, 0)["type"], "paragraph");
    EXPECT_EQ(blockJson(state, 1), block("paragraph", plain("Loud")));
    // Brings back the heading, the bold and the link for the divider check, which needs the two
    // original blocks.
    state.undo();
    EXPECT_EQ(blockJson(state, 0)["type"], "heading") << "one step";

    runToolbarButton(state, QStringLiteral("divider"));
    const editor::Node &root = state.document().root();
    // Two blocks become four: the heading, the divider, a new paragraph for the caret, and the old
    // second paragraph. The divider goes after the block where the selection starts, though the
    // selection ends in the next one.
    ASSERT_EQ(root.childCount(), 4);
    EXPECT_EQ(root.childAt(1)->type(), QStringLiteral("divider"));
    EXPECT_EQ(root.childAt(2)->type(), QStringLiteral("paragraph"));
    EXPECT_EQ(state.selection(), Selection::collapsed(NodePath{2}, 0));
}

TEST(EditorToolbarTest, MakeItATaskNeedsAnOpenToDoWithText)
{
    const Json done = block("todo_list", plain("Done"), Json{{"checked", true}});
    // Only blanks: an open to-do without real text gives no task.
    const Json blank = block("todo_list", plain("  "), Json{{"checked", false}});
    const Json open = block("todo_list", plain("Call"), Json{{"checked", false}});
    // Reaches from the first block into the second, so both to-dos are looked at in each check.
    const Selection both{{NodePath{0}, 0}, {NodePath{1}, 1}};
    // The temporary state lives until the end of this full expression, and namesOf returns its own
    // list, so nothing refers to the state afterwards.
    EXPECT_FALSE(namesOf(toolbarButtons(*stateOf(Json::array({done, blank}), both), true)).contains(QStringLiteral("makeTask")));
    const auto owned = stateOf(Json::array({done, open}), both);
    const EditorState &offered = *owned;
    // Of "Done" and "Call" only the second is unchecked. One such block in the selection is enough
    // for the button to be offered.
    EXPECT_EQ(taskCandidatesIn(offered).size(), 1u);
    // The whole order matters, as other tests here pick buttons by position: 0 is bold and 8 is
    // callout. "makeTask" comes after both, so offering it or not does not shift them.
    EXPECT_EQ(namesOf(toolbarButtons(offered, true)),
              (QStringList{"bold", "italic", "underline", "strikethrough", "code", "textStyle", "quote",
                           "codeBlock", "callout", "bulleted_list", "numbered_list", "todo_list", "makeTask",
                           "link", "divider", "textColor", "highlight", "clear"}));
    // The second argument alone withholds the button, even though the selection still has a
    // candidate.
    EXPECT_FALSE(namesOf(toolbarButtons(offered, false)).contains(QStringLiteral("makeTask")));
    EXPECT_FALSE(namesOf(toolbarButtons(offered, true)).contains(QStringLiteral("image")))
        << "no picture to add where the window cannot pick one";
    // The third argument is what brings the picture button; left out, as in the calls above, it is
    // not shown.
    EXPECT_TRUE(namesOf(toolbarButtons(offered, true, true)).contains(QStringLiteral("image")));
    EXPECT_EQ(toolbarButtons(offered, true)[0].label, QStringLiteral("Bold (Ctrl+B)"));
}

// The text style button names the heading level where the selection starts (levels 1 to 3), the
// menu marks that row, and a style chosen converts the blocks selected when the menu opened.
TEST(EditorToolbarTest, TheTextStyleButtonNamesTheHeadingAndTheMenuConvertsTheSelection)
{
    const Selection first{{NodePath{0}, 0}, {NodePath{0}, 2}};
    // `face` is the text on the button and `marked` the value of the row marked in the menu. Level
    // 5 is a valid heading without a row of its own: the button is on, but shows "Aa" and no row
    // is marked. Level 2.5 is treated like a paragraph, so "Normal" is marked.
    const struct {
        const char *name;
        Json block;
        const char *face;
        bool active;
        const char *marked;
    } cases[] = {
        {"level 2", block("heading", plain("Plan"), Json{{"level", 2}}), "H2", true, "heading2"},
        {"level 5", block("heading", plain("Plan"), Json{{"level", 5}}), "Aa", true, ""},
        {"a level that is no whole number", block("heading", plain("Plan"), Json{{"level", 2.5}}), "Aa",
         false, "paragraph"},
        {"a paragraph", block("paragraph", plain("Plan")), "Aa", false, "paragraph"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto state = stateOf(Json::array({c.block}), first);
        const std::vector<ToolbarButton> buttons = toolbarButtons(*state, false);
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [](const auto &b) { return b.name == u"textStyle"; });
        // Stops the test here if the button is missing, since the lines below dereference the
        // iterator.
        ASSERT_NE(button, buttons.end());
        EXPECT_EQ(button->face, QString::fromLatin1(c.face));
        EXPECT_EQ(button->label, QStringLiteral("Text style"));
        EXPECT_EQ(button->active, c.active);
        QStringList marked;
        QStringList labels;
        for (const TextStyleRow &row : textStyleRows(*state)) {
            labels << row.label;
            if (row.marked)
                marked << row.value;
        }
        EXPECT_EQ(labels, (QStringList{"Normal", "Heading 1", "Heading 2", "Heading 3"}));
        // Joined with commas so that one comparison covers each outcome: no marked row gives "",
        // and two would give "a,b" and fail.
        EXPECT_EQ(marked.join(u','), QString::fromLatin1(c.marked));
    }
    EXPECT_EQ(textStyleFace(*stateOf(Json::array({block("paragraph", plain("x"))}), first)),
              QStringLiteral("Aa"));

    // "Normal" on a heading leaves a paragraph with the text and no level; a heading row sets its level
    // on every selected block, for the selection remembered even after the caret moved on.
    const auto state =
        stateOf(Json::array({block("heading", plain("Plan"), Json{{"level", 2}, {"bgColor", "red"}}),
                             block("bulleted_list", plain("b"))}),
                first);
    // The selection is an argument and not read from the state, because the menu acts on the one
    // it had when it opened.
    applyTextStyle(*state, state->selection(), QStringLiteral("paragraph"));
    const Json normal = blockJson(*state, 0);
    EXPECT_EQ(normal["type"], "paragraph");
    EXPECT_EQ(normal["data"]["delta"], plain("Plan"));
    EXPECT_EQ(normal["data"]["bgColor"], "red");
    EXPECT_FALSE(normal["data"].contains("level"));
    // Spans a paragraph and a bullet list, so the heading row has to convert two different types
    // in one call.
    const std::optional<Selection> both = Selection{{NodePath{0}, 0}, {NodePath{1}, 1}};
    // Moves the state's own selection to a caret in the second block. Converting the first as well
    // is then possible only through `both`.
    state->updateSelection(Selection::collapsed(NodePath{1}, 0));
    applyTextStyle(*state, both, QStringLiteral("heading3"));
    EXPECT_EQ(blockJson(*state, 0)["data"]["level"], 3);
    EXPECT_EQ(blockJson(*state, 1)["type"], "heading");
    // The caret is still in the second block, so falling back to the state's own selection would
    // turn that heading into a paragraph and fail the check below.
    applyTextStyle(*state, std::nullopt, QStringLiteral("paragraph"));
    applyTextStyle(*state, both, QStringLiteral("heading7"));
    EXPECT_EQ(blockJson(*state, 1)["type"], "heading") << "nothing without a selection or for an unknown row";
}

// "Code block" and "Callout": at a caret a new block in place of an empty one or after the caret's
// block; over selected text (the bar's usual case) the selected blocks turn into that kind and back.
TEST(EditorToolbarTest, CodeBlockAndCalloutInsertAtACaretAndConvertASelection)
{
    // `types` lists the top-level blocks after the press, and `caret` is the path where the
    // selection must then end.
    struct Case {
        const char *label;
        const char *button;
        Json children;
        Selection selection;
        QStringList types;
        NodePath caret;
    };
    const Json text = block("paragraph", plain("Hello"));
    const Json empty = block("paragraph", Json::array());
    // The first two cases have a collapsed selection and insert: "Hello" stays and gets a code
    // block after it, while the empty block is replaced, so the count remains 2. The others select
    // a range and convert in place, so the number of blocks and the path of the selection's end do
    // not change.
    const Case cases[] = {
        {"a caret in text: after it",
         "codeBlock",
         Json::array({text}),
         Selection::collapsed(NodePath{0}, 2),
         {"paragraph", "code"},
         NodePath{1}},
        {"a caret in an empty block: in its place",
         "callout",
         Json::array({text, empty}),
         Selection::collapsed(NodePath{1}, 0),
         {"paragraph", "callout"},
         NodePath{1}},
        {"selected text becomes a code block",
         "codeBlock",
         Json::array({text, text}),
         Selection{{NodePath{0}, 1}, {NodePath{1}, 3}},
         {"code", "code"},
         NodePath{1}},
        {"a selected code block becomes text",
         "codeBlock",
         Json::array({block("code", plain("x = 1"))}),
         Selection{{NodePath{0}, 0}, {NodePath{0}, 5}},
         {"paragraph"},
         NodePath{0}},
        {"selected text becomes a callout",
         "callout",
         Json::array({text}),
         Selection{{NodePath{0}, 0}, {NodePath{0}, 5}},
         {"callout"},
         NodePath{0}},
    };
    for (const Case &c : cases) {
        const auto state = stateOf(c.children, c.selection);
        ASSERT_TRUE(runToolbarButton(*state, QString::fromLatin1(c.button))) << c.label;
        QStringList types;
        for (const auto &child : state->document().root().children())
            types << child->type();
        EXPECT_EQ(types, c.types) << c.label;
        ASSERT_TRUE(state->selection()) << c.label;
        // Only the block is compared; the offset inside it is left open.
        EXPECT_EQ(state->selection()->end.path, c.caret) << c.label;
    }
    // A new state, to look at the data of a converted block and not just its type.
    const auto callout = stateOf(Json::array({text}), Selection{{NodePath{0}, 0}, {NodePath{0}, 5}});
    runToolbarButton(*callout, QStringLiteral("callout"));
    EXPECT_EQ(blockJson(*callout, 0)["data"]["delta"], plain("Hello")) << "the text stays";
    EXPECT_EQ(blockJson(*callout, 0)["data"]["icon"], "💡");
    // Callout is at position 8, counting from bold at 0.
    EXPECT_TRUE(toolbarButtons(*callout, false)[8].active) << "the callout button is on over a callout";
}

TEST(EditorToolbarTest, ColourSwatchesFollowTheAppearanceAndAreStoredAsArgbText)
{
    // The top byte is the opacity. Both text colours here are fully opaque (ff), and the argument
    // chooses between the two palettes.
    EXPECT_EQ(textColorSwatches(true).front().argb, 0xfff3ecdeu);
    EXPECT_EQ(textColorSwatches(false).front().argb, 0xff1c1a19u);
    EXPECT_EQ(textColorSwatches(false).at(4).argb, 0xffb0432au) << "the accent of the light palette";
    // Most highlights are translucent: in 0x59e2725b the top byte is 0x59, or 89 of 255, about 35
    // percent. The order counts, as the loop compares index by index.
    const quint32 highlights[] = {0xfffbeae2, 0x59e2725b, 0x4dd99c3b, 0x4d7a8560, 0x4dc79472, 0x403e5766,
                                  0x4d5e8b86, 0x4db58a4c, 0x406b7da3, 0x408e6b8e, 0x4dbc8391, 0x408a9199};
    const std::vector<InlineColorSwatch> light = highlightSwatches(false);
    // The loop indexes the expected array by the size of the returned list, so a longer list has
    // to stop the test before it reads past the end.
    ASSERT_EQ(light.size(), std::size(highlights));
    for (std::size_t i = 0; i < light.size(); ++i)
        EXPECT_EQ(light[i].argb, highlights[i]) << i;
    EXPECT_EQ(highlightSwatches(true).front().argb, 0x1fe2725bu);
    EXPECT_EQ(textColorSwatches(true).size(), 12u);
}

TEST(EditorToolbarTest, AColourGoesOnTheRememberedSelectionAndRemoveTakesItOffTheWholeRange)
{
    // "Hi" takes offsets 0 to 2 and " there" 2 to 8; only the first run is highlighted.
    const Json partly = block(
        "paragraph", Json::array({Json{{"insert", "Hi"}, {"attributes", Json{{"bg_color", "0x59e2725b"}}}},
                                  Json{{"insert", " there"}}}));
    const auto owned = stateOf(Json::array({partly}), Selection{{NodePath{0}, 0}, {NodePath{0}, 8}});
    EditorState &state = *owned;
    EXPECT_FALSE(isColorActive(state, "bg_color")) << "only part of the range is highlighted";
    // A copy taken before the caret moves, the way the colour menu needs the range it was opened
    // for.
    const std::optional<Selection> remembered = state.selection();
    state.updateSelection(Selection::collapsed(NodePath{0}, 1));
    applyInlineColor(state, remembered, "font_color", 0xff1c1a19);
    // Index 1 is " there": the text colour is on both runs, but the highlight on "Hi" still keeps
    // them apart. The colour is stored as "0x" and eight hex digits.
    EXPECT_EQ(blockJson(state, 0)["data"]["delta"][1]["attributes"]["font_color"], "0xff1c1a19");
    EXPECT_TRUE(isColorActive(state, "font_color"));
    // No colour means remove. The range has the highlight in its first part only, and the call
    // must still clear it.
    applyInlineColor(state, remembered, "bg_color", std::nullopt);
    // Kept in a named variable because the loop below refers into it; a temporary indexed in the
    // loop header could be gone before the first pass.
    const Json unhighlighted = blockJson(state, 0);
    // The text colour set above is still on the whole range, so each operation has attributes to
    // look in.
    for (const Json &op : unhighlighted["data"]["delta"])
        EXPECT_FALSE(op["attributes"].contains("bg_color")) << op.dump();
    const Json before = blockJson(state, 0);
    // A collapsed selection covers no text, so the whole block must come out equal to the copy
    // taken before.
    applyInlineColor(state, Selection::collapsed(NodePath{0}, 1), "font_color", 0xffe2725b);
    EXPECT_EQ(blockJson(state, 0), before) << "a caret takes no colour";
}

TEST(EditorToolbarTest, TheBarSitsAboveTheSelectionOrBelowItWithoutRoomAndStaysWithinTheBox)
{
    struct Case {
        const char *label;
        qreal firstTop;
        qreal lastBottom;
        qreal boxHeight;
        std::optional<qreal> kept;
        qreal expected;
    };
    // Above, the top is 200 - 44 - 8 = 148, and it is used down to 4, as 56 - 52 = 4 shows.
    // Starting at 0 gives -52, so the bar goes to 20 + 8 = 28. Below 590 it would be at 598 and is
    // held at 600 - 44 - 4 = 552. In a box of 30 that limit is -18, and the minimum of 4 wins. A
    // kept top of 148 stays for a new value of 148.4 but gives way to 149.
    const Case cases[] = {
        {"room above: 8 above the bar's 44", 200, 220, 600, std::nullopt, 148},
        {"the first line at the top: 8 below the last", 0, 20, 600, std::nullopt, 28},
        {"just enough room above", 56, 80, 600, std::nullopt, 4},
        {"below, but past the bottom: clamped", 10, 590, 600, std::nullopt, 552},
        {"a box lower than the bar", 0, 10, 30, std::nullopt, 4},
        {"moved half a pixel: the kept top", 200.4, 220, 600, qreal(148), 148},
        {"moved more: the new top", 201, 220, 600, qreal(148), 149},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(toolbarTop(c.firstTop, c.lastBottom, c.boxHeight, c.kept), c.expected) << c.label;
}

} // namespace
} // namespace quellory
