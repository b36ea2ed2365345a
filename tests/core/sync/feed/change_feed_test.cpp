#include "core/sync/feed/change_feed.h"

#include "core/api/api_error.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

TEST(ChangesPageTest, ReadsFieldsAndFallsBackWhenAbsentOrMistyped)
{
    struct Case {
        const char *name;
        Json body;
        QString nextCursor;
        bool hasMore, resync, heldBack;
        std::optional<QString> horizon;
    };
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
        EXPECT_TRUE(page.changes.empty());
    }
}

TEST(ChangesPageTest, KeepsCollectionOrderAndSkipsMalformedEntries)
{
    const Json body = Json::parse(R"({"changes": {
        "tasks": {"upserts": ["t1", 7, "t2"], "deletes": ["t3"],
                  "rows": [{"id": "t1", "title": "a"}, "junk", {"id": 5}, {"title": "no id"}]},
        "broken": [1, 2],
        "notes": {"upserts": "n1", "deletes": null},
        "areas": {"upserts": [], "deletes": [], "rows": []}}})");
    const ChangesPage page = parseChangesPage(body, "c");
    ASSERT_EQ(page.changes.size(), 3u);
    EXPECT_EQ(page.changes[0].first, "tasks");
    EXPECT_EQ(page.changes[1].first, "notes");
    EXPECT_EQ(page.changes[2].first, "areas");

    const ChangeGroup &tasks = page.changes[0].second;
    EXPECT_EQ(tasks.upserts, (QStringList{"t1", "t2"}));
    EXPECT_EQ(tasks.deletes, QStringList{"t3"});
    ASSERT_TRUE(tasks.rows);
    ASSERT_EQ(tasks.rows->size(), 1u);
    EXPECT_EQ(tasks.rows->at("t1")["title"], "a");

    const ChangeGroup &notes = page.changes[1].second;
    EXPECT_FALSE(notes.hasChanges());
    EXPECT_FALSE(notes.rows); // the service did not include rows
    EXPECT_TRUE(page.changes[2].second.rows);

    // An upsert without a row still counts as a change for the store helpers.
    const CollectionChangeSet set = toCollectionChangeSet(page);
    EXPECT_EQ(changedCollectionNames(set), QStringList{"tasks"});
    ASSERT_EQ(set[0].changed.size(), 2u);
    EXPECT_EQ(set[0].changed[1], (Json{{"id", "t2"}}));
}

class FeedRequestTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
};

TEST_F(FeedRequestTest, PageRequestSendsPositionWithoutRetry)
{
    transport->on(HttpMethod::get, "/sync/changes", FakeTransport::Answer::json(Json()));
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
    transport->on(HttpMethod::get, "/sync/changes", FakeTransport::Answer::empty(500));
    EXPECT_THROW(runToEnd(fetchChangesPage(client, "1", std::nullopt)), HttpError);
}

} // namespace
} // namespace quellory
