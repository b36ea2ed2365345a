/*
 * Drives the editor's state without a view: blocks are found by path, changed through
 * transactions, and the result is read back as an outline. A transaction is taken from the state,
 * filled with operations and applied as a whole, and undo and redo step through what was applied.
 * Typing and deleting at the selection go through the same history. The tests cover the
 * operations, failure, the history and its mapping through unrecorded changes, selections across
 * blocks, the event stream, and focus and disposal.
 */
#include "platform/editor/editor_state.h"

#include <gtest/gtest.h>

namespace quellory::editor {
namespace {

Json json(const char *text)
{
    return parseJson(std::string_view(text));
}

// A page of paragraphs, one per text.
Document paragraphs(std::initializer_list<const char *> texts)
{
    auto page = std::make_unique<Node>("page");
    for (const char *text : texts)
        page->appendChild(makeTextNode("paragraph", Delta().insert(text)));
    return Document(std::move(page));
}

// The page's blocks as "type:text" with children in brackets, for compact expectations.
QString outline(const Node &node)
{
    // Goes down through the children, so nested blocks show as "type:text[...]". Attributes and
    // other block data do not appear; tests that care about them read the node.
    QStringList parts;
    for (const auto &child : node.children()) {
        QString part = child->type() + ":" + child->delta().plainText();
        if (child->childCount() > 0)
            part += "[" + outline(*child) + "]";
        parts << part;
    }
    return parts.join(" | ");
}

QString outline(const EditorState &state)
{
    return outline(state.document().root());
}

// Operations in one transaction see the document as the earlier ones left it, so their paths
// depend on their order.
TEST(EditorTransaction, TextDataAndNodeOperations)
{
    EditorState state(paragraphs({"one", "two", "three"}));
    Transaction t = state.transaction();
    // The format covers all four characters of "one!", and its null takes off the bold that the
    // insert had just put on the "!". The move comes last, so the paths before it still name the
    // blocks in their first order.
    t.insertText({0}, 3, "!", json(R"({"bold":true})"))
        .replaceText({1}, 0, 3, "TWO")
        .formatText({0}, 0, 4, json(R"({"bold":null,"italic":true})"))
        .updateNodeData({2}, json(R"({"level":2})"))
        .moveNode({2}, {0});
    state.apply(t);
    EXPECT_EQ(outline(state), "paragraph:three | paragraph:one! | paragraph:TWO");
    // After the move "three" is at 0, which puts "one!" at 1.
    EXPECT_EQ(dumpJsonUtf8(nodeToJson(*state.document().nodeAt({1}))),
              R"({"type":"paragraph","data":{"delta":[{"insert":"one!","attributes":{"italic":true}}]}})");
    EXPECT_EQ(state.document().nodeAt({0})->data()["level"], 2);

    Transaction structure = state.transaction();
    // With two blocks deleted just "TWO" is left, at 0, so the heading goes in at 1.
    structure.deleteNodes({0}, 2).insertNode({1}, *makeTextNode("heading", Delta().insert("H")));
    state.apply(structure);
    EXPECT_EQ(outline(state), "paragraph:TWO | heading:H");

    // A move keeps the node itself (its block id) and undoes back to its place, children included.
    auto item = makeTextNode("bulleted_list", Delta().insert("L"));
    item->appendChild(makeTextNode("paragraph", Delta().insert("c")));
    Transaction add = state.transaction();
    add.insertNode({2}, *item);
    state.apply(add);
    // The id is read before the move, as afterwards the block is found at another path.
    const quint64 id = state.document().nodeAt({2})->id();
    Transaction move = state.transaction();
    // {0, 0} is the list's child at its new place. Undo has to take the "!" out as well as move
    // the list back.
    move.moveNode({2}, {0}).insertText({0, 0}, 1, "!");
    state.apply(move);
    EXPECT_EQ(outline(state), "bulleted_list:L[paragraph:c!] | paragraph:TWO | heading:H");
    EXPECT_EQ(state.document().nodeAt({0})->id(), id);
    state.undo();
    EXPECT_EQ(outline(state), "paragraph:TWO | heading:H | bulleted_list:L[paragraph:c]");
}

TEST(EditorTransaction, AFailingOperationLeavesTheDocumentAsItWas)
{
    EditorState state(paragraphs({"one", "two"}));
    Transaction t = state.transaction();
    // The first two operations are valid and the third names a block that does not exist. Building
    // the transaction stands outside the expected throw, so it is apply that must fail, leaving no
    // "x", no deleted block and no undo step.
    t.insertText({0}, 0, "x").deleteNodes({1}).insertText({5}, 0, "nowhere");
    EXPECT_THROW(state.apply(t), std::invalid_argument);
    EXPECT_EQ(outline(state), "paragraph:one | paragraph:two");
    EXPECT_FALSE(state.canUndo());
}

// Two insertions in a row stay two steps and are not joined. Undo also puts the caret back to
// where it was before that step: 4, then 3. Setting the selection is no step of its own, so after
// two undos nothing is left.
TEST(EditorHistory, OneStepPerTransactionWithSelections)
{
    EditorState state(paragraphs({"ab"}));
    state.updateSelection(Selection::collapsed({0}, 2));
    state.insertTextAtSelection("c");
    state.insertTextAtSelection("d");
    EXPECT_EQ(outline(state), "paragraph:abcd");
    EXPECT_EQ(state.selection(), Selection::collapsed({0}, 4));

    state.undo();
    EXPECT_EQ(outline(state), "paragraph:abc");
    EXPECT_EQ(state.selection(), Selection::collapsed({0}, 3));
    EXPECT_EQ(state.selectionChangeReason(), SelectionChangeReason::Undo);
    state.undo();
    EXPECT_EQ(outline(state), "paragraph:ab");
    EXPECT_FALSE(state.canUndo());
    state.redo();
    state.redo();
    EXPECT_EQ(outline(state), "paragraph:abcd");
    EXPECT_EQ(state.selection(), Selection::collapsed({0}, 4));

    // A new edit after an undo drops the redo steps.
    state.undo();
    state.insertTextAtSelection("e");
    EXPECT_FALSE(state.canRedo());
    EXPECT_EQ(outline(state), "paragraph:abce");
}

// The user types, then something changes the document outside the history (folding, to-dos made
// into tasks, a remote change): undo must take back the user's typing where it now is.
TEST(EditorHistory, UndoIsMappedThroughChangesKeptOutOfIt)
{
    struct Case {
        const char *name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(Transaction &);
        const char *afterUndo;
    };
    // The typing is "!!" at 4 in the block at {1}. A block inserted above moves it to {2}, and
    // moving the heading below moves it to {0}. The ">> " shifts it to 7 in the same block, while
    // "<<" at 6 leaves it at 4, and undo must then remove two characters and not the rest of the
    // text.
    const Case cases[] = {
        {"fold a heading",
         [](Transaction &t) { t.updateNodeData({0}, json(R"({"collapsed":true})")); },
         "heading:Title | paragraph:body"},
        {"a block inserted above",
         [](Transaction &t) { t.insertNode({0}, *makeTextNode("task")); },
         "task: | heading:Title | paragraph:body"},
        {"the block above replaced",
         [](Transaction &t) {
             t.deleteNodes({0}).insertNode({0}, *makeTextNode("task", Delta().insert("T")));
         },
         "task:T | paragraph:body"},
        {"the block above moved below", [](Transaction &t) { t.moveNode({0}, {2}); },
         "paragraph:body | heading:Title"},
        {"text inserted in the same block before the typing",
         [](Transaction &t) { t.insertText({1}, 0, ">> "); },
         "heading:Title | paragraph:>> body"},
        {"text inserted in the same block after the typing",
         [](Transaction &t) { t.insertText({1}, 6, "<<"); },
         "heading:Title | paragraph:body<<"},
    };
    for (const auto &c : cases) {
        auto page = std::make_unique<Node>("page");
        page->appendChild(makeTextNode("heading", Delta().insert("Title"), json(R"({"level":1})")));
        page->appendChild(makeTextNode("paragraph", Delta().insert("body")));
        EditorState state{Document(std::move(page))};
        state.updateSelection(Selection::collapsed({1}, 4));
        state.insertTextAtSelection("!!");

        Transaction outside = state.transaction();
        // Has to be set before apply, which is when the transaction either becomes an undo step or
        // does not.
        outside.options.recordUndo = false;
        c.change(outside);
        state.apply(outside);

        ASSERT_TRUE(state.canUndo()) << c.name;
        // Takes back the typing and keeps the outside change. Nothing is left to undo afterwards,
        // so the outside change added no step.
        state.undo();
        EXPECT_EQ(outline(state), c.afterUndo) << c.name;
        EXPECT_FALSE(state.canUndo()) << c.name;
        state.redo();
        // Looks just for the typed text coming back, not for its exact place.
        EXPECT_TRUE(outline(state).contains("!!")) << c.name;
    }
}

// The block where the selection starts keeps its head and takes on the tail of the block where it
// ends; what lies between goes. From 2 in "Hello" to 3 in "World" that is "He" and "ld". The caret
// ends at the earlier end of the selection, whichever way it was drawn.
TEST(EditorSelection, DeleteAcrossBlocksIsOneStep)
{
    struct Case {
        const char *name;
        Selection selection;
        const char *after;
        Position caret;
    };
    // paragraph "Hello" | list "item" [child "inner"] | paragraph "World"
    const Case cases[] = {
        {"first to last", {{{0}, 2}, {{2}, 3}}, "paragraph:Held", {{0}, 2}},
        {"backwards", {{{2}, 3}, {{0}, 2}}, "paragraph:Held", {{0}, 2}},
        {"into a child: the parent stays, its text goes",
         {{{0}, 5}, {{1, 0}, 2}}, "paragraph:Helloner | bulleted_list: | paragraph:World", {{0}, 5}},
        {"out of a child", {{{1, 0}, 1}, {{2}, 0}},
         "paragraph:Hello | bulleted_list:item[paragraph:iWorld]", {{1, 0}, 1}},
    };
    for (const auto &c : cases) {
        auto page = std::make_unique<Node>("page");
        page->appendChild(makeTextNode("paragraph", Delta().insert("Hello")));
        auto item = makeTextNode("bulleted_list", Delta().insert("item"));
        item->appendChild(makeTextNode("paragraph", Delta().insert("inner")));
        page->appendChild(std::move(item));
        page->appendChild(makeTextNode("paragraph", Delta().insert("World")));
        EditorState state{Document(std::move(page))};
        const QString before = outline(state);

        state.updateSelection(c.selection);
        // The selected nodes come in document order, so the backwards selection also begins with
        // the first paragraph.
        EXPECT_EQ(state.selectedNodes().front()->path(), c.selection.normalized().start.path) << c.name;
        state.deleteSelection();
        EXPECT_EQ(outline(state), c.after) << c.name;
        EXPECT_EQ(state.selection(), Selection::collapsed(c.caret)) << c.name;

        // One undo must bring back the removed blocks, the nesting and the text together, with no
        // step left over.
        state.undo();
        EXPECT_EQ(outline(state), before) << c.name;
        EXPECT_FALSE(state.canUndo()) << c.name;
    }
}

// A divider has no text to keep a head or tail of. In the middle of a selection it is counted as
// selected and removed like other blocks.
TEST(EditorSelection, TypingOverACrossBlockSelectionAndNonTextEnds)
{
    auto page = std::make_unique<Node>("page");
    page->appendChild(makeTextNode("paragraph", Delta().insert("abc")));
    page->appendChild(std::make_unique<Node>("divider"));
    page->appendChild(makeTextNode("paragraph", Delta().insert("def")));
    EditorState state{Document(std::move(page))};

    state.updateSelection(Selection{{{0}, 1}, {{2}, 2}});
    EXPECT_EQ(state.selectedNodes().size(), 3u);
    // The selected text goes and "X" takes its place: "a", "X" and the "f" left of "def". The
    // single undo below takes back both the deletion and the typing, and the next selection relies
    // on the three blocks being there again.
    state.insertTextAtSelection("X");
    EXPECT_EQ(outline(state), "paragraph:aXf");
    EXPECT_EQ(state.selection(), Selection::collapsed({0}, 2));
    state.undo();

    // From a divider into text: the divider goes, the text keeps its tail, the caret moves there.
    state.updateSelection(Selection{{{1}, 0}, {{2}, 1}});
    state.deleteSelection();
    EXPECT_EQ(outline(state), "paragraph:abc | paragraph:ef");
    // The text block has moved up from {2} to {1}, and the caret follows it.
    EXPECT_EQ(state.selection(), Selection::collapsed({1}, 0));
}

TEST(EditorState, TransactionStreamAndTypedTextRule)
{
    EditorState state(paragraphs({""}));
    std::vector<std::pair<TransactionEvent::Phase, TransactionEvent::Origin>> events;
    std::vector<bool> recorded;
    // Applying emits the event twice, before and after the change, and undo does the same with its
    // own origin.
    QObject::connect(&state, &EditorState::transactionApplied, [&](const TransactionEvent &event) {
        events.emplace_back(event.phase, event.origin);
        recorded.push_back(event.options.recordUndo);
        EXPECT_FALSE(event.operations->empty());
    });
    Transaction t = state.transaction();
    t.insertText({0}, 0, "b", json(R"({"bold":true})"));
    // Asks for a caret that must not be set: keepSelection wins, and the state had no selection to
    // begin with.
    t.selectionAfter = Selection::collapsed({0}, 1);
    t.options.keepSelection = true;
    state.apply(t);
    EXPECT_EQ(state.selection(), std::nullopt); // kept as it was
    state.undo();
    using P = TransactionEvent::Phase;
    using O = TransactionEvent::Origin;
    EXPECT_EQ(events, (std::vector<std::pair<P, O>>{{P::Before, O::Edit}, {P::After, O::Edit},
                                                    {P::Before, O::Undo}, {P::After, O::Undo}}));
    // The events of the undo carry recordUndo false, so a listener can tell them from an edit that
    // becomes a new step. The lists are compared before the redo below, as the listener stays
    // connected and would add to them.
    EXPECT_EQ(recorded, (std::vector<bool>{true, true, false, false}));

    // Typed text takes the attributes of the character before the caret, unless a rule says else.
    state.redo();
    state.updateSelection(Selection::collapsed({0}, 1));
    // The "c" becomes bold like the "b" before it, so both end up in one run.
    state.insertTextAtSelection("c");
    EXPECT_EQ(dumpJsonUtf8(state.document().nodeAt({0})->delta().toJson()),
              R"([{"insert":"bc","attributes":{"bold":true}}])");
    // A null result means no attributes, so "d" becomes a run of its own after the bold text.
    EditorState::setTypedTextAttributeRule([](const Delta &, qsizetype) { return Json(); });
    state.insertTextAtSelection("d");
    // The rule is set on the class and not on this state, so leaving it in place would change what
    // later tests type.
    EditorState::setTypedTextAttributeRule(nullptr);
    EXPECT_EQ(state.document().nodeAt({0})->delta().ops().back(), DeltaOp::insert("d"));
}

// Focus is kept until the begins are matched by as many ends. The third end has no begin to match
// and leaves the answer at false.
TEST(EditorState, KeepFocusNestsAndDisposeStopsEditing)
{
    EditorState state(paragraphs({"a"}));
    state.beginKeepFocus();
    state.beginKeepFocus();
    state.endKeepFocus();
    EXPECT_TRUE(state.keepsFocus());
    state.endKeepFocus();
    state.endKeepFocus();
    EXPECT_FALSE(state.keepsFocus());

    // After disposal, selecting and typing are quietly ignored instead of throwing.
    state.dispose();
    EXPECT_TRUE(state.isDisposed());
    state.updateSelection(Selection::collapsed({0}, 1));
    state.insertTextAtSelection("x");
    EXPECT_EQ(outline(state), "paragraph:a");
}

} // namespace
} // namespace quellory::editor
