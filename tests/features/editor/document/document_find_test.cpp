// Find in an open document: the query searched literally or as a pattern, with or without letter
// case, each match a stretch of one block; a bad pattern or an empty query leaves nothing marked.

#include "features/editor/document/document_find.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

Json paragraph(const char *text)
{
    return Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", text}}})}}}};
}

editor::Document documentOf(Json children)
{
    return editor::Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}});
}

// Stands in for a match with a position instead of a block id, so the expected values can be
// written down in advance. The defaulted equality lets whole vectors be compared.
struct Found {
    int block;
    int start;
    int length;
    friend bool operator==(const Found &, const Found &) = default;
};

// The matches as (index of the block among the top level, start, length).
std::vector<Found> found(const DocumentFindState &state, const editor::Document &document)
{
    // Only top-level blocks are looked up, so a match in a nested block would be left out here.
    // The test with nested blocks compares ids directly for that reason.
    std::vector<Found> out;
    for (const DocumentFindMatch &match : state.matches)
        for (int i = 0; i < document.root().childCount(); ++i)
            if (document.root().childAt(i)->id() == match.blockId)
                out.push_back({i, match.start, match.length});
    return out;
}

// GoogleTest finds this by the namespace of Found, so it has to stay beside the type; a failed
// comparison then prints the three numbers.
void PrintTo(const Found &f, std::ostream *os)
{
    *os << "(" << f.block << ", " << f.start << ", " << f.length << ")";
}

TEST(DocumentFindTest, QueriesAreSearchedLiterallyOrAsPatternsWithTheCaseSwitch)
{
    // The divider has no text but still takes index 1, which puts the second paragraph at 2. In
    // the first paragraph the bracket is at 5 and the last "plan" starts at 13.
    const editor::Document document =
        documentOf(Json::array({paragraph("Plan (draft) plan"), Json{{"type", "divider"}, {"data", Json::object()}},
                                paragraph("a PLAN of plans")}));
    struct Case {
        const char *query;
        bool pattern;
        bool caseSensitive;
        QString status;
        std::vector<Found> matches;
    };
    // The dollar sign matches at the end of each block, not just of the document: "plans?$" takes
    // four characters at 13 in the first block and five at 10 in the last.
    const std::vector<Case> cases{
        {"plan", false, false, "", {{0, 0, 4}, {0, 13, 4}, {2, 2, 4}, {2, 10, 4}}},
        {"plan", false, true, "", {{0, 13, 4}, {2, 10, 4}}},
        // Outside pattern mode a bracket is a bracket.
        {"(", false, false, "", {{0, 5, 1}}},
        {"(draft)", false, false, "", {{0, 5, 7}}},
        {"p.an", true, false, "", {{0, 0, 4}, {0, 13, 4}, {2, 2, 4}, {2, 10, 4}}},
        {"plans?$", true, true, "", {{0, 13, 4}, {2, 10, 5}}},
        // A pattern that can match nothing marks only where it takes text.
        {"x*", true, false, "", {}},
        {"nothing", false, false, "", {}},
        {"", false, false, "Empty", {}},
    };
    for (const Case &c : cases) {
        DocumentFindState state;
        state.patternMode = c.pattern;
        state.caseSensitive = c.caseSensitive;
        int marks = 0;
        std::vector<DocumentFindMatch> marked;
        // Counts the calls as well as keeping the matches. A search that finds nothing must still
        // call mark, or the marks of an earlier search would stay on the page.
        state.mark = [&](const std::vector<DocumentFindMatch> &matches) {
            ++marks;
            marked = matches;
        };
        // Finding nothing has no status of its own: "nothing" expects the same one as a query with
        // matches.
        EXPECT_EQ(findInDocumentSearch(state, document.root(), QString::fromUtf8(c.query)), c.status) << c.query;
        EXPECT_EQ(found(state, document), c.matches) << c.query;
        EXPECT_EQ(marked, state.matches) << c.query;
        EXPECT_GE(marks, 1) << c.query;
        EXPECT_EQ(state.query, QString::fromUtf8(c.query));
    }
}

TEST(DocumentFindTest, AnInvalidPatternTakesTheMarksAwayAndKeepsTheLastQuery)
{
    const editor::Document document = documentOf(Json::array({paragraph("one (two) one")}));
    DocumentFindState state;
    state.patternMode = true;
    std::vector<DocumentFindMatch> marked;
    state.mark = [&](const std::vector<DocumentFindMatch> &matches) { marked = matches; };
    EXPECT_EQ(findInDocumentSearch(state, document.root(), QStringLiteral("one")), QString());
    ASSERT_EQ(marked.size(), 2u);

    // In pattern mode a lone bracket is an unclosed group. The search reports it and clears the
    // matches, but state.query keeps "one", the last query that could be run.
    EXPECT_EQ(findInDocumentSearch(state, document.root(), QStringLiteral("(")), QStringLiteral("Regex"));
    EXPECT_TRUE(state.matches.empty());
    EXPECT_TRUE(marked.empty());
    EXPECT_EQ(state.query, QStringLiteral("one"));

    // An empty query after matches takes their marks away too.
    EXPECT_EQ(findInDocumentSearch(state, document.root(), QStringLiteral("two")), QString());
    // Makes sure there is a mark to lose before the empty query is tried.
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(findInDocumentSearch(state, document.root(), QString()), QStringLiteral("Empty"));
    EXPECT_TRUE(marked.empty());
}

// The mark callback is left unset here, and the matches are read from the state alone.
TEST(DocumentFindTest, NestedBlocksAreSearchedAndAnEmbedCountsOneCharacter)
{
    Json list = paragraph("parent");
    list["type"] = "bulleted_list";
    list["children"] = Json::array({paragraph("child one")});
    // The embed is three bytes in UTF-8 but one character in the text: "hi " takes 0 to 2, the
    // embed 3 and the space 4, so "one" starts at 5.
    Json mention = Json{{"type", "paragraph"},
                        {"data", Json{{"delta", Json::array({Json{{"insert", "hi "}},
                                                             Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", Json{{"mention", Json{{"name", "Ann"}}}}}},
                                                             Json{{"insert", " one"}}})}}}};
    const editor::Document document = documentOf(Json::array({list, mention}));
    DocumentFindState state;
    EXPECT_EQ(findInDocumentSearch(state, document.root(), QStringLiteral("one")), QString());
    ASSERT_EQ(state.matches.size(), 2u);
    // The match belongs to the child, not to the list item around it, and its start counts from
    // the child's own text.
    EXPECT_EQ(state.matches[0].blockId, document.root().childAt(0)->childAt(0)->id());
    EXPECT_EQ(state.matches[0].start, 6);
    EXPECT_EQ(state.matches[1].blockId, document.root().childAt(1)->id());
    EXPECT_EQ(state.matches[1].start, 5);
}

} // namespace
} // namespace quellory
