// Reading the service's search answers, and turning a hybrid answer into quick find's shape.

#include "app/search/search_result.h"

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

// Feeds hand-built answers to the readers for keyword and hybrid searches and checks the records
// that come out. A complete keyword entry is the base, and the hybrid answer is derived from it,
// so both describe the same item. The malformed cases damage one part of a valid answer at a time
// and expect a read error. The last test converts a hybrid answer and compares its entry with the
// one read from the keyword form.
Json keywordEntry()
{
    return Json{{"id", "t1"},
                {"entity_type", "task"},
                {"name", "Budget review"},
                {"subtitle", "Finance"},
                {"due_date", "2026-03-02T10:00:00Z"},
                {"has_due_time", true},
                {"priority", "high"},
                {"completed_at", nullptr},
                {"archived", false},
                {"matched_alias", "money"}};
}

Json hybridAnswer()
{
    Json entry = keywordEntry();
    entry.erase("matched_alias");
    entry.erase("name");
    entry["title"] = "Budget review";
    return Json{{"results", Json::array({entry})}, {"query", " bud "},
                {"strategy", "balanced"},          {"total_keyword_matches", 4.0},
                {"total_semantic_matches", 2},     {"degraded", true}};
}

TEST(SearchResultTest, AFullKeywordAnswerReadsEveryFieldAndWritesItBack)
{
    const Json answer = {{"results", Json::array({keywordEntry()})}, {"query", "bud"}, {"degraded", true}};
    const SearchResponse response = readSearchResponse(answer);
    ASSERT_EQ(response.results.size(), 1);
    const SearchResult &result = *response.results.front();
    EXPECT_EQ(result.name, QStringLiteral("Budget review"));
    EXPECT_EQ(result.subtitle, QStringLiteral("Finance"));
    ASSERT_TRUE(result.dueDate);
    // The date is written back with milliseconds, although it came in without them.
    EXPECT_EQ(result.dueDate->toIso8601String(), QStringLiteral("2026-03-02T10:00:00.000Z"));
    EXPECT_TRUE(result.hasDueTime);
    EXPECT_EQ(result.matchedAlias, QStringLiteral("money"));
    EXPECT_TRUE(response.degraded);
    // Compares records and not Json, since the text of the date differs after writing: "10:00:00Z"
    // becomes "10:00:00.000Z".
    EXPECT_EQ(fromJson<SearchResponse>(toJson(response)), response);
}

TEST(SearchResultTest, AbsentOptionalKeysReadAsTheirDefaults)
{
    // Has only the keys that a keyword answer needs here; an absent date or alias is an empty
    // optional, and absent flags are false.
    const Json answer = {
        {"results", Json::array({{{"id", "n1"}, {"entity_type", "note"}, {"name", "Plans"}}})},
        {"query", "pl"}};
    const SearchResponse response = readSearchResponse(answer);
    const SearchResult &result = *response.results.front();
    EXPECT_FALSE(response.degraded);
    EXPECT_FALSE(result.hasDueTime);
    EXPECT_FALSE(result.archived);
    EXPECT_FALSE(result.dueDate);
    EXPECT_FALSE(result.matchedAlias);
}

TEST(SearchResultTest, MalformedAnswersFailToRead)
{
    const struct {
        const char *name;
        // Changes the answer in place, and can replace it as a whole, as the first case does.
        std::function<void(Json &)> spoil;
        bool hybrid;
    } cases[] = {
        {"answer is a list", [](Json &a) { a = Json::array(); }, false},
        {"no query", [](Json &a) { a.erase("query"); }, false},
        {"results not a list", [](Json &a) { a["results"] = "none"; }, false},
        {"entry not an object", [](Json &a) { a["results"][0] = 7; }, false},
        {"entry without id", [](Json &a) { a["results"][0].erase("id"); }, false},
        {"entry name is a number", [](Json &a) { a["results"][0]["name"] = 3; }, false},
        {"subtitle of the wrong kind", [](Json &a) { a["results"][0]["subtitle"] = 1; }, false},
        {"due date that is no date", [](Json &a) { a["results"][0]["due_date"] = "soon"; }, false},
        {"archived as text", [](Json &a) { a["results"][0]["archived"] = "yes"; }, false},
        {"degraded as text", [](Json &a) { a["degraded"] = "no"; }, false},
        {"hybrid without strategy", [](Json &a) { a.erase("strategy"); }, true},
        {"hybrid count as text", [](Json &a) { a["total_keyword_matches"] = "4"; }, true},
        {"hybrid entry without title", [](Json &a) { a["results"][0].erase("title"); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so damage from one does not reach the next and the error can
        // only come from the change just made.
        Json answer =
            c.hybrid ? hybridAnswer() : Json{{"results", Json::array({keywordEntry()})}, {"query", "bud"}};
        c.spoil(answer);
        if (c.hybrid)
            EXPECT_THROW(readHybridSearchResponse(answer), RecordReadError);
        else
            EXPECT_THROW(readSearchResponse(answer), RecordReadError);
    }
}

TEST(SearchResultTest, AHybridAnswerBecomesAQuickFindAnswer)
{
    const HybridSearchResponse hybrid = readHybridSearchResponse(hybridAnswer());
    EXPECT_EQ(hybrid.totalKeywordMatches, 4);
    const SearchResponse response = toSearchResponse(hybrid);

    // The keyword entry serves as the expected result once its alias is cleared, because hybrid
    // entries carry none.
    SearchResult expected = readSearchResult(keywordEntry());
    expected.matchedAlias.reset();
    ASSERT_EQ(response.results.size(), 1);
    EXPECT_EQ(*response.results.front(), expected);
    // The spaces around the query survive the conversion.
    EXPECT_EQ(response.query, QStringLiteral(" bud "));
    EXPECT_TRUE(response.degraded);
}

} // namespace
} // namespace quellory
