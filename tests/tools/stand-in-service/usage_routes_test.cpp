// The stand-in service's usage routes: what they take, what they refuse and what they keep.

#include "tests/tools/stand-in-service/service_api_fixture.h"

namespace quellory {
namespace {

class UsageRoutesTest : public ServiceApiFixture {};

// Builds an event with all five keys present: the entity fields are explicit nulls and metadata is
// an empty object. A test can then erase one key and know that nothing else about the event has
// changed.
json eventOf(const char *type)
{
    return {{"event_type", type}, {"entity_type", nullptr}, {"entity_id", nullptr},
            {"metadata", json::object()}, {"client_timestamp", "2026-03-01T09:00:00.000Z"}};
}

json many(const json &item, int count)
{
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(item);
    return list;
}

// Each refusal row breaks one rule of a request that is otherwise accepted, and the pairs around a
// limit show where it lies: 100 events give 202 while 101 give 422. After the loop the totals must
// come from the accepted rows alone.
TEST_F(UsageRoutesTest, UploadsAreCheckedAndOnlyWellFormedOnesAreKept)
{
    const Session ada = signUp("ada@example.com");
    json noMetadata = eventOf("feature_used");
    noMetadata.erase("metadata");
    // Double braces make this an object with one key, since the JSON library reads a list of
    // string-led pairs as an object. The lists in the table use json::array so that they stay
    // arrays whatever they hold.
    const json click = {{"link_id", "l1"}};
    const struct {
        const char *name;
        const char *path;
        json body;
        bool signedIn;
        int status;
    } cases[] = {
        {"events without a token", "/analytics/events", {{"events", json::array({eventOf("session_started")})}}, false, 401},
        {"events", "/analytics/events", {{"events", json::array({eventOf("session_started"), eventOf("session_ended")})}}, true, 202},
        {"no list", "/analytics/events", {{"clicks", json::array({click})}}, true, 422},
        {"empty list", "/analytics/events", {{"events", json::array()}}, true, 422},
        {"an event without metadata", "/analytics/events", {{"events", json::array({noMetadata})}}, true, 422},
        {"101 events", "/analytics/events", {{"events", many(eventOf("feature_used"), 101)}}, true, 422},
        {"100 events", "/analytics/events", {{"events", many(eventOf("feature_used"), 100)}}, true, 202},
        {"clicks", "/graph/clicks/batch", {{"clicks", json::array({click})}}, true, 202},
        {"a click without its link", "/graph/clicks/batch", {{"clicks", json::array({json::object()})}}, true, 422},
        {"51 clicks", "/graph/clicks/batch", {{"clicks", many(click, 51)}}, true, 422},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        const HttpResult result = c.signedIn ? callAs("POST", path, ada, c.body) : call("POST", path, c.body);
        EXPECT_EQ(result.status, c.status) << result.body.toStdString();
    }
    // Uploads are counted here, not events: the two-event row and the 100-event row make 2.
    EXPECT_EQ(service.usage().eventUploads.size(), 2u);
    // Rows run in table order, so the first two kept types come from the "events" row.
    EXPECT_EQ(service.usage().eventTypes().mid(0, 2),
              (QStringList{QStringLiteral("session_started"), QStringLiteral("session_ended")}));
    EXPECT_EQ(service.usage().clickedLinks(), QStringList{QStringLiteral("l1")});

    const json kept = bodyOf(call("GET", QStringLiteral("/test-control/usage")));
    // 2 events from the first accepted upload plus 100 from the other.
    EXPECT_EQ(kept.at("events").size(), 102u);
    EXPECT_EQ(kept.at("clicks"), json::array({click}));
}

TEST_F(UsageRoutesTest, ARejectionFaultAnswers400WithoutKeepingTheUpload)
{
    const Session ada = signUp("ada@example.com");
    // Asserted, because the statuses expected below mean nothing unless the fault was really set.
    ASSERT_EQ(call("POST", QStringLiteral("/test-control/fault"),
                   {{"kind", "bad_request"}, {"path", "/graph/clicks/batch"}})
                  .status,
              204);
    EXPECT_EQ(callAs("POST", QStringLiteral("/graph/clicks/batch"), ada, {{"clicks", json::array({{{"link_id", "l1"}}})}}).status, 400);
    // The same route accepts the next upload, so one fault spoils one request. The links differ,
    // l1 then l2, to tell which upload was kept.
    EXPECT_EQ(callAs("POST", QStringLiteral("/graph/clicks/batch"), ada, {{"clicks", json::array({{{"link_id", "l2"}}})}}).status, 202);
    EXPECT_EQ(service.usage().clickedLinks(), QStringList{QStringLiteral("l2")});
}

} // namespace
} // namespace quellory
