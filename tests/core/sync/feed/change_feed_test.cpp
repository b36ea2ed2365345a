/*
 * Checks how pages of the change feed are read and requested. A page is read by two routes, from
 * parsed JSON and straight from the answer's text, and the parsed form serves as the reference the
 * text form is compared with. The later tests send the page and cursor requests through an HTTP
 * client over a fake transport, then look at the request that went out as well as at the value or
 * the exception that came back.
 */
#include "core/sync/feed/change_feed.h"
#include "core/sync/feed/changes_page_text.h"

#include "core/api/api_error.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

// The second argument of parseChangesPage is the position the caller already has. It comes back as
// nextCursor when the body gives no usable one, so a bad page cannot move the reader to another
// position.
TEST(ChangesPageTest, ReadsFieldsAndFallsBackWhenAbsentOrMistyped)
{
    struct Case {
        const char *name;
        Json body;
        QString nextCursor;
        bool hasMore, resync, heldBack;
        std::optional<QString> horizon;
    };
    // The flags count as set by the JSON value true alone: 1, "true" and an object all read as
    // false. A number in next_cursor or prune_horizon is not turned into text either, so 12 leaves
    // "c0" in place and 4 leaves no horizon.
    const std::vector<Case> cases{
        {"empty", Json::object(), "c0", false, false, false, std::nullopt},
        {"not an object", Json::array(), "c0", false, false, false, std::nullopt},
        {"all set",
         {{"next_cursor", "c9"},
          {"has_more", true},
          {"resync", true},
          {"held_back", true},
          {"prune_horizon", "h"}},
         "c9",
         true,
         true,
         true,
         QString("h")},
        {"truthy but not true",
         {{"next_cursor", 12},
          {"has_more", 1},
          {"resync", "true"},
          {"held_back", Json::object()},
          {"prune_horizon", 4}},
         "c0",
         false,
         false,
         false,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChangesPage page = parseChangesPage(c.body, "c0");
        EXPECT_EQ(page.nextCursor, c.nextCursor);
        EXPECT_EQ(page.hasMore, c.hasMore);
        EXPECT_EQ(page.resync, c.resync);
        EXPECT_EQ(page.heldBack, c.heldBack);
        EXPECT_EQ(page.pruneHorizon, c.horizon);
        // None of the bodies has a "changes" member, and that must give an empty list rather than
        // a failure.
        EXPECT_TRUE(page.changes.empty());
    }
}

TEST(ChangesPageTest, KeepsCollectionOrderAndSkipsMalformedEntries)
{
    // The names stand in neither alphabetical nor reverse order once "broken" is counted, and
    // sorting would put "areas" first, so the index checks below fail if the page's own order is
    // lost. "broken" is a list instead of an object and is dropped whole, which leaves three
    // groups of the four.
    const Json body = Json::parse(R"({"changes": {
        "tasks": {"upserts": ["t1", 7, "t2"], "deletes": ["t3"],
                  "rows": [{"id": "t1", "title": "a"}, "junk", {"id": 5}, {"title": "no id"}]},
        "broken": [1, 2],
        "notes": {"upserts": "n1", "deletes": null},
        "areas": {"upserts": [], "deletes": [], "rows": []}}})");
    const ChangesPage page = parseChangesPage(body, "c");
    // Asserted rather than expected, because the lines below index the list and would read past
    // its end on a shorter one.
    ASSERT_EQ(page.changes.size(), 3u);
    EXPECT_EQ(page.changes[0].first, "tasks");
    EXPECT_EQ(page.changes[1].first, "notes");
    EXPECT_EQ(page.changes[2].first, "areas");

    const ChangeGroup &tasks = page.changes[0].second;
    EXPECT_EQ(tasks.upserts, (QStringList{"t1", "t2"}));
    EXPECT_EQ(tasks.deletes, QStringList{"t3"});
    ASSERT_TRUE(tasks.rows);
    // Four entries give one row: "junk" is no object, one id is a number and one is missing. The
    // bad entries are skipped singly and do not spoil the row beside them.
    ASSERT_EQ(tasks.rows->size(), 1u);
    EXPECT_EQ(tasks.rows->at("t1").json()["title"], "a");

    const ChangeGroup &notes = page.changes[1].second;
    // A string and a null where lists belong read as empty lists, yet the group itself stays on
    // the page.
    EXPECT_FALSE(notes.hasChanges());
    EXPECT_FALSE(notes.rows); // the service did not include rows
    // An empty list of rows differs from no list: "areas" has rows with nothing in them, while
    // "notes" has none at all.
    EXPECT_TRUE(page.changes[2].second.rows);

    // An upsert without a row still counts as a change for the store helpers.
    const CollectionChangeSet set = toCollectionChangeSet(page);
    // "notes" and "areas" are groups on the page but carry no upserts or deletes, so they are not
    // named as changed.
    EXPECT_EQ(changedCollectionNames(set), QStringList{"tasks"});
    ASSERT_EQ(set[0].changed.size(), 2u);
    // t2 was listed as an upsert but had no row, so it is passed on as an object holding just its
    // id.
    EXPECT_EQ(set[0].changed[1], (Json{{"id", "t2"}}));
}

// Compares two pages field by field, `parsed` being the reference. A failed ASSERT leaves this
// helper but not the calling test, which goes on to its next case.
void expectSamePage(const ChangesPage &read, const ChangesPage &parsed)
{
    EXPECT_EQ(read.nextCursor, parsed.nextCursor);
    EXPECT_EQ(read.hasMore, parsed.hasMore);
    EXPECT_EQ(read.resync, parsed.resync);
    EXPECT_EQ(read.heldBack, parsed.heldBack);
    EXPECT_EQ(read.pruneHorizon, parsed.pruneHorizon);
    ASSERT_EQ(read.changes.size(), parsed.changes.size());
    for (std::size_t i = 0; i < read.changes.size(); ++i) {
        const auto &[name, group] = read.changes[i];
        SCOPED_TRACE(name.toStdString());
        const ChangeGroup &expected = parsed.changes[i].second;
        EXPECT_EQ(name, parsed.changes[i].first);
        EXPECT_EQ(group.upserts, expected.upserts);
        EXPECT_EQ(group.deletes, expected.deletes);
        // Once both sides are known to agree on having rows, testing one of them below is enough
        // to dereference both.
        ASSERT_EQ(group.rows.has_value(), expected.rows.has_value());
        if (!group.rows)
            continue;
        ASSERT_EQ(group.rows->size(), expected.rows->size());
        // The two row sets are walked in step, so they must agree in order as well as in content.
        // The size check above keeps `other` from running past its end.
        for (auto row = group.rows->begin(), other = expected.rows->begin(); row != group.rows->end();
             ++row, ++other) {
            SCOPED_TRACE(row->first.toStdString());
            EXPECT_EQ(row->first, other->first);
            // Values are compared here, not texts; that a row keeps its exact text is checked in
            // RowsKeepTheirTextAndAreFoundByIdentifier.
            EXPECT_EQ(row->second.json(), other->second.json());
            EXPECT_EQ(row->second.version, other->second.version);
            EXPECT_EQ(row->second.state, other->second.state);
        }
    }
}

// A page read from its text keeps each row as the text it came in, and reads as the same text parsed
// does: the same collections in order, the same identifiers, each row the same value with the same
// version and state, a later row of an identifier replacing the earlier. Text the reader leaves to the
// parser (names written twice or escaped, a byte-order mark) still reads the same, and text that is
// no JSON fails as the parser fails.
TEST(ChangesPageTest, APagesTextReadsAsItsParsedForm)
{
    // The strings hold quotes, braces and brackets that would mislead a reader counting brackets
    // without regard to strings. Other rows carry versions that are fractional, textual, negative
    // zero or 2^64-1, which is beyond a signed 64-bit number, and t3 repeats a field. The ids
    // inside the list and under "nested" belong to no row of the page. What each should read as is
    // not spelled out: the parser's result decides.
    const std::string rows = R"([
        {"id": "t1", "version": 3, "title": "a \"quoted\" {brace} [bracket] \\ é \u00e9", "deleted_at": null},
        "junk", {"id": 5}, {"title": "no id"}, [1, {"id": "in a list"}],
        {"id":"t2","version":3.7,"completed_at":"2027-01-02T10:00:00Z","deleted_at":"2027-01-03T00:00:00Z"},
        {"id":"t3","version":"5","archived_at":"x","archived_at":null,"is_daily_note":true,"is_scratch_pad":"true"},
        {"id":"t4","version":18446744073709551615,"is_scratch_pad":true,"nested":{"rows":[{"id":"deep"}]}},
        {"id":"t5","version":-0,"n":1e2,"list":[[],{},"]"]},
        {"id":"t1","version":4,"title":"the later copy"}
    ])";
    const std::vector<std::pair<const char *, std::string>> read{
        {"rows of every kind",
         R"({"changes": {"tasks": {"upserts": ["t1", 7, "t2"], "deletes": ["t3"], "rows": )" + rows +
             R"(}, "broken": [1, 2], "notes": {"upserts": "n1", "deletes": null},
            "areas": {"upserts": [], "deletes": [], "rows": []}, "tags": {"rows": {"id": "x"}}},
            "next_cursor": "c9", "has_more": true, "resync": 1, "held_back": true, "prune_horizon": "h"})"},
        {"compact, fields first",
         R"({"next_cursor":7,"has_more":false,"changes":{"notes":{"rows":[{"id":"n1"}]}}})"},
        {"no changes", R"({"changes":[],"next_cursor":"c2"})"},
        {"not an object", "[1,2]"},
        {"null", "null"},
    };
    for (const auto &[name, text] : read) {
        SCOPED_TRACE(name);
        const QByteArray body = QByteArray::fromStdString(text);
        const std::optional<ChangesPage> page = readChangesPageText(body, "c0");
        // An empty optional would mean the text was left to the parser. The comparison after it
        // would then prove nothing about the text reader, and would dereference nothing.
        ASSERT_TRUE(page) << "read from the text";
        expectSamePage(*page, parseChangesPage(parseJson(body), "c0"));
        // readChangesPage takes the same bytes and must give the same page whichever route it uses
        // inside.
        expectSamePage(readChangesPage(body, "c0"), *page);
    }

    // 300 lists nested in one another are well formed, but the page holding them is expected to be
    // refused for all that.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::vector<std::pair<const char *, std::string>> leftToTheParser{
        {"a name written twice",
         R"({"changes":{"tasks":{"rows":[{"id":"a"}]}},"changes":{"tasks":{"rows":[]}}})"},
        {"a group named twice", R"({"changes":{"tasks":{"rows":[{"id":"a"}]},"tasks":{"deletes":["a"]}}})"},
        {"a member named twice", R"({"changes":{"tasks":{"rows":[{"id":"a"}],"rows":[{"id":"b"}]}}})"},
        {"an escaped name", R"({"changes":{"tasks":{"\u0072ows":[{"id":"a"}]}}})"},
        {"a byte-order mark", "\xEF\xBB\xBF"
                              R"({"changes":{"tasks":{"rows":[{"id":"a"}]}}})"},
    };
    for (const auto &[name, text] : leftToTheParser) {
        SCOPED_TRACE(name);
        const QByteArray body = QByteArray::fromStdString(text);
        // The text reader must decline these instead of guessing, and the next line shows that the
        // full reader still gets the parser's answer.
        EXPECT_FALSE(readChangesPageText(body, "c0"));
        expectSamePage(readChangesPage(body, "c0"), parseChangesPage(parseJson(body), "c0"));
    }
    // In turn: text that ends too early, nesting that is too deep, a second value after the first,
    // and a number too large for a double, whose limit is about 1.8e308. The explicit std::string
    // gives the braced list the single element type it needs.
    for (const std::string &refused :
         {std::string(R"({"changes":)"), R"({"changes":{"tasks":{"rows":[)" + deep + "]}}}",
          std::string(R"({"changes":{}} {})"), std::string(R"({"n":1e400})")}) {
        SCOPED_TRACE(refused.substr(0, 30));
        EXPECT_THROW(readChangesPage(QByteArray::fromStdString(refused), "c0"), JsonParseError);
    }
    EXPECT_TRUE(readChangesPage(QByteArray(" "), "c4").changes.empty()) << "an empty body is an empty page";
    EXPECT_EQ(readChangesPage(QByteArray(" "), "c4").nextCursor, "c4");
}

// Each row keeps exactly the text it stood in, however the page is spaced, and rows whose names are
// out of order or repeated come out in the identifiers' order, the last of each identifier kept, and
// are found by their identifier: also where UTF-8 and UTF-16 order the identifiers differently.
TEST(ChangesPageTest, RowsKeepTheirTextAndAreFoundByIdentifier)
{
    // Row b comes before row a and has "]}" inside a string, so its end is found correctly only if
    // strings are skipped. The expected texts below keep the spaces within a row and drop those
    // around it.
    const QByteArray spaced = "{ \"changes\" :\n { \"tasks\" : { \"upserts\" : [ \"b\" , \"a\" ] ,\r\n"
                              "\t\"rows\" : [ {\"id\" : \"b\", \"n\" : [ 1, { \"x\" : \"]}\" } ] } ,\n"
                              "{\"id\":\"a\"}\n ] } } , \"has_more\" : true }";
    const std::optional<ChangesPage> page = readChangesPageText(spaced, "c0");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasMore);
    ASSERT_EQ(page->changes.size(), 1u);
    const FeedRows &rows = *page->changes[0].second.rows;
    EXPECT_EQ(rows.at("a").text, QByteArray(R"({"id":"a"})"));
    EXPECT_EQ(rows.at("b").text, QByteArray(R"({"id" : "b", "n" : [ 1, { "x" : "]}" } ] })"));

    // U+E000 comes first in UTF-8 and after U+1F600 in UTF-16, the order of text.
    const QString privateUse = QString(QChar(0xE000));
    // In UTF-8, U+E000 starts with byte EE and U+1F600 with F0, so U+E000 is first. In UTF-16 the
    // emoji starts with the surrogate D83D, which is below E000, so the emoji is first.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto row = [](const QString &id, int version) {
        return "{\"id\":\"" + id.toUtf8() + "\",\"version\":" + QByteArray::number(version) + "}";
    };
    // Seven rows for five identifiers: "m" and U+E000 come twice, with other rows between the
    // copies, so the repeats are not neighbours until the rows are sorted.
    const QByteArray unordered = R"({"changes":{"tasks":{"rows":[)" + row("m", 1) + "," + row(privateUse, 1) +
                                 "," + row("b", 1) + "," + row(emoji, 1) + "," + row("m", 2) + "," +
                                 row("a", 1) + "," + row(privateUse, 3) + "]}}}";
    // The map sorts by QString's own comparison, which gives a, b, m, emoji, U+E000: the order
    // expected of both routes, whatever order the entries are written in here.
    const std::map<QString, qint64> byText{{"a", 1}, {"b", 1}, {"m", 2}, {privateUse, 3}, {emoji, 1}};
    const std::vector<std::pair<QString, qint64>> expected(byText.begin(), byText.end());
    for (const ChangesPage &read :
         {*readChangesPageText(unordered, "c0"), parseChangesPage(parseJson(unordered), "c0")}) {
        const FeedRows &found = *read.changes.at(0).second.rows;
        std::vector<std::pair<QString, qint64>> inOrder;
        for (const auto &[id, feedRow] : found) {
            inOrder.emplace_back(id, *feedRow.version);
            // Looking up each identifier met while iterating catches a search that assumes a
            // different order from the one the rows are stored in.
            EXPECT_EQ(found.at(id).version, feedRow.version);
        }
        EXPECT_EQ(inOrder, expected);
        EXPECT_FALSE(found.contains("z"));
        EXPECT_THROW(found.at("z"), std::out_of_range);
    }
}

class FeedRequestTest : public ::testing::Test {
protected:
    // Declared before `client`, because members are initialised in order and the client is built
    // from this transport. The tests keep using it to set answers and to read the last request.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
};

TEST_F(FeedRequestTest, PageRequestSendsPositionWithoutRetry)
{
    transport->on(HttpMethod::get, "/sync/changes", FakeTransport::Answer::json(Json()));
    // Without a horizon the query must have no such parameter at all, and with one it must carry
    // it unchanged. The same answer serves both rounds.
    for (const std::optional<QString> &horizon : {std::optional<QString>(), std::optional<QString>("h7")}) {
        const ChangesPage page = runToEnd(fetchChangesPage(client, "c5", horizon));
        EXPECT_EQ(page.nextCursor, "c5"); // a null body is an empty page
        const RequestOptions &sent = transport->lastRequest();
        EXPECT_EQ(sent.query.value("since"), QString("c5"));
        EXPECT_EQ(sent.query.value("limit"), QString("500"));
        EXPECT_EQ(sent.query.value("horizon"), horizon);
        EXPECT_EQ(sent.query.value("include"), QString("rows"));
        EXPECT_TRUE(sent.extras.flag("skipRetry"));
        EXPECT_EQ(sent.responseKind, ResponseKind::feedPage) << "a page may be larger than an ordinary answer";
    }
}

TEST_F(FeedRequestTest, FreshCursorReadsCursorAndHorizonAndRefusesWrongTypes)
{
    struct Case {
        const char *name;
        Json body;
        std::optional<FeedCursor> expected; // nothing: the call fails
    };
    // A missing or null cursor means starting from "0" with no horizon. Unlike the page reader,
    // this call does not fall back on a wrong type: the number 42 is refused where the text "42"
    // is accepted.
    const std::vector<Case> cases{
        {"null body", Json(), FeedCursor{"0", std::nullopt}},
        {"null cursor", {{"cursor", nullptr}, {"prune_horizon", nullptr}}, FeedCursor{"0", std::nullopt}},
        {"both", {{"cursor", "42"}, {"prune_horizon", "7"}}, FeedCursor{"42", QString("7")}},
        {"numeric cursor", {{"cursor", 42}}, std::nullopt},
        {"numeric horizon", {{"cursor", "42"}, {"prune_horizon", 7}}, std::nullopt},
        {"list body", Json::array(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets an answer for one request, and each branch below makes exactly one, so no
        // answer is left over for the next case.
        transport->once(HttpMethod::get, "/sync/cursor", FakeTransport::Answer::json(c.body));
        if (c.expected) {
            EXPECT_EQ(runToEnd(fetchFreshCursor(client)), *c.expected);
            EXPECT_TRUE(transport->lastRequest().extras.flag("skipRetry"));
        } else {
            EXPECT_THROW(runToEnd(fetchFreshCursor(client)), ApiError);
        }
    }
}

TEST_F(FeedRequestTest, ClientFailuresPropagate)
{
    // A server error must surface as an exception; read as an empty page, it would look like a
    // feed with nothing new.
    transport->on(HttpMethod::get, "/sync/changes", FakeTransport::Answer::empty(500));
    EXPECT_THROW(runToEnd(fetchChangesPage(client, "1", std::nullopt)), HttpError);
}

// The page is read from the answer's text, its rows kept as they came; a successful answer that is
// no JSON fails as any other such answer does, carrying its text.
TEST_F(FeedRequestTest, APageIsReadFromItsTextAndAnAnswerThatIsNoJsonFails)
{
    // The space before "version" and the form 2.0 show whether the row's text was kept: writing
    // the parsed row out again could lose either. The version itself still reads as the whole
    // number 2.
    const QByteArray page = R"({"changes":{"tasks":{"upserts":["t1"],"rows":[{"id":"t1", "version":2.0}]}},)"
                            R"("next_cursor":"c6","has_more":true})";
    transport->once(HttpMethod::get, "/sync/changes", FakeTransport::Answer::bytes(page, "application/json"));
    const ChangesPage read = runToEnd(fetchChangesPage(client, "c5", std::nullopt));
    EXPECT_EQ(read.nextCursor, "c6");
    ASSERT_EQ(read.changes.size(), 1u);
    ASSERT_TRUE(read.changes[0].second.rows);
    EXPECT_EQ(read.changes[0].second.rows->at("t1").text, QByteArray(R"({"id":"t1", "version":2.0})"));
    EXPECT_EQ(read.changes[0].second.rows->at("t1").version, 2);

    transport->once(HttpMethod::get, "/sync/changes", FakeTransport::Answer::bytes("<html>", "text/html"));
    // Caught by hand instead of with EXPECT_THROW because the error's kind and the response it
    // carries are examined too.
    try {
        runToEnd(fetchChangesPage(client, "c5", std::nullopt));
        FAIL() << "no failure for an answer that is no JSON";
    } catch (const HttpError &error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->text(), QStringLiteral("<html>"));
    }
}

} // namespace
} // namespace quellory
