// The words a note's details line shows: kept per block, they stay the words of the whole plain text
// through every kind of edit (typing, splitting, blocks put in, taken out and moved, a card's title
// changed, undo and redo).

#include "features/notes/page/note_word_count.h"

#include "features/editor/public/plain_text.h"
#include "platform/editor/editor_state.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

using editor::Document;
using editor::EditorState;
using editor::Transaction;

// Checks a running word count against a fresh count of the whole document after each edit. The
// counter is built once on the editor state and is told nothing more by the test, so it has to
// follow transactions, undo and redo by itself. The edits run one after another on the same
// document, so adding, removing or reordering one shifts the blocks that the later ones name.
Json textBlock(const char *type, const char *text, Json children = Json::array())
{
    Json node{{"type", type}, {"data", Json{{"delta", Json::array({Json{{"insert", text}}})}}}};
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

Json para(const char *text)
{
    return textBlock("paragraph", text);
}

TEST(NoteWordCountTest, StaysTheWordsOfTheWholeTextThroughEveryKindOfEdit)
{
    const Json blocks = Json::array({para("one two"), textBlock("heading", "A big title"), para("three"),
                                     textBlock("bulleted_list", "four five", Json::array({para("six")})),
                                     Json{{"type", "task"}, {"data", Json{{"title", "Call the plumber"}}}},
                                     Json{{"type", "divider"}, {"data", Json::object()}}, para("")});
    EditorState state(Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", blocks}}}}));
    NoteWordCount words(state);
    // Counts the document's plain text from scratch on each call, so it shares no running state
    // with the counter.
    const auto whole = [&] { return wordCount(documentPlainText(state.document())); };
    ASSERT_EQ(words.count(), whole());
    ASSERT_EQ(words.count(), 13);

    struct Edit {
        const char *name;
        std::function<void(Transaction &)> change;
    };
    // Paths name blocks as they lie at that step. The first edit makes block 0 "one two more
    // words", 18 characters; the split deletes 15 from offset 3, leaving "one", and puts the rest
    // in as block 1. That and the two blocks then put in front move the task card from 4 to 7.
    const std::vector<Edit> edits{
        {"words typed at the end of a block", [](Transaction &t) { t.insertText({0}, 7, " more words"); }},
        {"a space that splits a word", [](Transaction &t) { t.insertText({2}, 2, " "); }},
        {"a word typed into an empty block", [](Transaction &t) { t.insertText({6}, 0, "last"); }},
        {"text inside a nested block", [](Transaction &t) { t.insertText({3, 0}, 0, "seven "); }},
        {"a block split in two",
         [](Transaction &t) {
             t.deleteText({0}, 3, 15);
             t.insertNodeJson({1}, {para(" two more words")});
         }},
        {"a block put in before one edited in the same change",
         [](Transaction &t) {
             t.insertNodeJson({0}, {para("zero"), para("and a half")});
             t.insertText({4}, 0, "new words ");
         }},
        {"a task card's title changed",
         [](Transaction &t) { t.updateNodeData({7}, Json{{"title", "Call the plumber again today"}}); }},
        {"blocks taken out, then the one after them edited",
         [](Transaction &t) {
             t.deleteNodes({1}, 2);
             t.insertText({1}, 0, "x ");
         }},
        {"a block moved among the top-level ones, then edited where it went",
         [](Transaction &t) {
             // The target is counted before the block is taken out: with block 0 gone the rest
             // move up by one, so it lands at 2, where the next line edits it.
             t.moveNode({0}, {3});
             t.insertText({2}, 0, "moved ");
         }},
        {"a block moved into another", [](Transaction &t) { t.moveNode({0}, {2, 0}); }},
        {"a nested block moved out", [](Transaction &t) { t.moveNode({1, 0}, {0}); }},
        {"every block taken out", [](Transaction &t) { t.deleteNodes({0}, 8); }},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        Transaction transaction = state.transaction();
        edit.change(transaction);
        state.apply(transaction);
        EXPECT_EQ(words.count(), whole());
    }
    // Edits with no count between them: one block typed into twice, then one typed into and a
    // block put in before it.
    const auto applyAll = [&](const std::vector<std::function<void(Transaction &)>> &changes) {
        for (const auto &change : changes) {
            Transaction transaction = state.transaction();
            change(transaction);
            state.apply(transaction);
        }
        return words.count();
    };
    // The edits above ended with an empty document, so these two blocks are its whole text: 1 + 2
    // words.
    EXPECT_EQ(applyAll({[](Transaction &t) { t.insertNodeJson({0}, {para("one"), para("two three")}); }}), 3);
    EXPECT_EQ(applyAll({[](Transaction &t) { t.insertText({1}, 9, " again"); },
                        [](Transaction &t) { t.insertText({1}, 0, "and "); }}),
              whole());
    EXPECT_EQ(applyAll({[](Transaction &t) { t.insertText({1}, 0, "so "); },
                        [](Transaction &t) { t.insertNodeJson({0}, {para("a new start")}); }}),
              whole());
    // The way back passes through states that were not counted when the edits ran, and must still
    // end at the 13 words of the start.
    while (state.canUndo()) {
        state.undo();
        EXPECT_EQ(words.count(), whole());
    }
    EXPECT_EQ(words.count(), 13);
    while (state.canRedo()) {
        state.redo();
        EXPECT_EQ(words.count(), whole());
    }
    // The last document reads "a new start", "one" and "so and two three again": 3 + 1 + 5 words.
    EXPECT_EQ(words.count(), 9);
}

} // namespace
} // namespace quellory
