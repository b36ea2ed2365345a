// The note's find bar: the counter, stepping with wrap-around, the switches keeping the place, and
// replacing one match or all of them, pattern groups included.
#include "features/editor/public/editor_finder.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/view/block_editor_view.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Drives an EditorFinder against a real view and editor state, and judges it by its status text
// and the note's text. FindingNote builds the document from JSON, one paragraph for each string,
// and opens the bar. The tests then set switches, query and replacement before they step or
// replace. Texts of several blocks are compared as one string joined with "|".
Json paragraph(const char *text)
{
    return Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", text}}})}}}};
}

struct FindingNote {
    explicit FindingNote(std::vector<const char *> texts)
        : state(editor::Document::fromJson(
              Json{{"document", Json{{"type", "page"}, {"children", [&] {
                                                            // Built by a lambda called on the spot, because the
                                                            // number of blocks is known only at run time and the
                                                            // state needs its document in the initializer list.
                                                            Json blocks = Json::array();
                                                            for (const char *text : texts)
                                                                blocks.push_back(paragraph(text));
                                                            return blocks;
                                                        }()}}}}))
    {
        finder.openBar();
    }

    QString texts() const
    {
        QStringList out;
        // Walks the root's direct children only, which is enough for the flat notes built here.
        for (const auto &block : state.document().root().children())
            out << block->delta().plainText();
        return out.join(u'|');
    }

    // The order of these members matters: the view is built on the state and the finder on the
    // view, and destruction runs the other way round.
    editor::EditorState state;
    BlockEditorView view{state};
    EditorFinder finder{&view};
};

TEST(EditorFinder, CountsAndWrapsBothWays)
{
    FindingNote note({"banana"});
    note.finder.setQuery(QStringLiteral("a"));
    EXPECT_EQ(note.finder.statusText(), QStringLiteral("1 of 3"));
    // "banana" has three matches, so three steps lead from the first back to the first. One step
    // back from there wraps to the third.
    for (int i = 0; i < 3; ++i)
        note.finder.next();
    EXPECT_EQ(note.finder.statusText(), QStringLiteral("1 of 3"));
    note.finder.previous();
    EXPECT_EQ(note.finder.statusText(), QStringLiteral("3 of 3"));
    note.finder.setQuery(QStringLiteral("x"));
    EXPECT_EQ(note.finder.statusText(), QStringLiteral("No results"));
}

TEST(EditorFinder, TheSwitchesSearchAgainAndKeepThePlace)
{
    FindingNote note({"Banana band"});
    // Without case matching this finds "Ban" at 0 and "ban" at 7. Turning case matching on later
    // leaves only the one at 7, so place 2 becomes 1 of 1.
    note.finder.setQuery(QStringLiteral("ban"));
    note.finder.next();
    ASSERT_EQ(note.finder.statusText(), QStringLiteral("2 of 2"));
    note.finder.setPatternMode(true);
    EXPECT_EQ(note.finder.statusText(), QStringLiteral("2 of 2"));
    // Case matching leaves one match: the place is clamped into the shorter list.
    note.finder.setCaseSensitive(true);
    EXPECT_EQ(note.finder.statusText(), QStringLiteral("1 of 1"));
}

TEST(EditorFinder, ReplacesTheCurrentMatchOrAll)
{
    // The status is checked along with the text because a replacement searches again: after one of
    // three cats is replaced, the place is on the first of the two left, "1 of 2". An empty
    // replacement leaves both text and matches alone, for one match and for all.
    const struct {
        const char *name;
        std::vector<const char *> texts;
        const char *query;
        bool pattern;
        const char *replacement;
        bool all;
        const char *after;
        const char *status;
    } cases[] = {
        {"groups in pattern mode",
         {"left-right"},
         "(\\w+)-(\\w+)",
         true,
         "\\2 and \\1",
         false,
         "right and left",
         "No results"},
        {"a backslash outside pattern mode is text",
         {"a-b"},
         "-",
         false,
         "\\1",
         false,
         "a\\1b",
         "No results"},
        {"the place moves on to the next match",
         {"cat cat cat"},
         "cat",
         false,
         "dog",
         false,
         "dog cat cat",
         "1 of 2"},
        {"an empty replacement does nothing", {"cat cat"}, "cat", false, "", false, "cat cat", "1 of 2"},
        {"replace all across two blocks",
         {"one cat", "cat two cat"},
         "cat",
         false,
         "dog",
         true,
         "one dog|dog two dog",
         "No results"},
        {"replace all with groups", {"a-b c-d"}, "(\\w)-(\\w)", true, "\\2\\1", true, "ba dc", "No results"},
        {"replace all with nothing does nothing", {"cat"}, "cat", false, "", true, "cat", "1 of 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FindingNote note(c.texts);
        // Set before the query, so that the query is read as a pattern from its first search.
        note.finder.setPatternMode(c.pattern);
        note.finder.setQuery(QString::fromUtf8(c.query));
        note.finder.setReplacement(QString::fromUtf8(c.replacement));
        if (c.all)
            note.finder.replaceAll();
        else
            note.finder.replaceCurrent();
        EXPECT_EQ(note.texts(), QString::fromUtf8(c.after));
        EXPECT_EQ(note.finder.statusText(), QString::fromUtf8(c.status));
    }
}

TEST(EditorFinder, ReplaceAllClearsTheMarksAndEachChangeIsItsOwnUndoStep)
{
    FindingNote note({"cat", "cat"});
    note.finder.setQuery(QStringLiteral("cat"));
    note.finder.setReplacement(QStringLiteral("dog"));
    note.finder.replaceAll();
    EXPECT_EQ(note.texts(), QStringLiteral("dog|dog"));
    // The marks live in the view under each block's key, so they are checked block by block, apart
    // from the text.
    for (const auto &block : note.state.document().root().children())
        EXPECT_TRUE(note.view.highlightsIn(BlockEditorView::keyOf(*block)).empty());
    // One undo brings back only the first block. As undo starts with the latest change, that block
    // was replaced last, so the replacing runs from the end of the note to its start.
    note.state.undo();
    EXPECT_EQ(note.texts(), QStringLiteral("cat|dog"));
}

TEST(EditorFinder, AReadOnlyNoteOffersNoReplace)
{
    FindingNote note({"cat"});
    // Comes before openReplace(), which must then leave the replace row hidden.
    note.view.setReadOnly(true);
    note.finder.openReplace();
    EXPECT_FALSE(note.finder.canReplace());
    EXPECT_FALSE(note.finder.replaceShown());
    note.finder.setQuery(QStringLiteral("cat"));
    note.finder.setReplacement(QStringLiteral("dog"));
    // Both methods are called directly although the row is hidden, so the refusal has to hold in
    // the replacing itself and not just in what the bar shows.
    note.finder.replaceAll();
    note.finder.replaceCurrent();
    EXPECT_EQ(note.texts(), QStringLiteral("cat"));
}

} // namespace
} // namespace quellory
