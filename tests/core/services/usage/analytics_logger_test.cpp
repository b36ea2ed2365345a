/*
 * Checks what the analytics logger uploads and when. Events are tracked on a logger driven by a
 * virtual clock, a flush, a full batch or the timer sends them to a fake transport, and the tests
 * read them back from the recorded requests. Session calls add events of their own, and disposing
 * discards what is still queued.
 */
#include "core/services/usage/analytics_logger.h"
#include "tests/core/services/usage/usage_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::Json;
using Answer = FakeTransport::Answer;

// The inherited fixture supplies the transport, client, scheduler and diagnostics sink. Each test
// builds its own logger on them, so no session or queue carries over.
class AnalyticsLoggerTest : public ::testing::Test, protected testing::UsageFixture {
protected:
    // Answers uploads with success by default, so a tracked batch is not put back and sent again,
    // which would make events() count it twice.
    void SetUp() override { transport->on(HttpMethod::post, path, Answer::json(Json::object())); }
    // Joins the recorded batches into one list in upload order, so the tests need not care how
    // events were split. It reads the requests afresh on each call, and the result therefore grows
    // as uploads happen.
    std::vector<Json> events() const
    {
        std::vector<Json> all;
        const auto batches = uploads(path, "events");
        for (const Json &batch : batches) {
            for (const Json &event : batch)
                all.push_back(event);
        }
        return all;
    }
    const QString path = QString::fromLatin1(AnalyticsLogger::kEndpoint);
};

TEST_F(AnalyticsLoggerTest, EventJsonKeepsKeyOrderAndUtcTime)
{
    AnalyticsLogger logger(client, scheduler, sink());
    // Moves the clock away from the time of construction. A stamp taken when the logger was built
    // would then miss the expected time by 1.5 seconds. Time stands still from here on, so an
    // exact comparison is possible.
    scheduler.advance(1500ms);
    logger.track(AnalyticsEventType::pageViewed);
    logger.flush();
    ASSERT_EQ(events().size(), 1u);
    const Json event = events()[0];
    std::vector<std::string> keys;
    for (const auto &item : event.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"event_type", "entity_type", "entity_id", "metadata",
                                              "client_timestamp"}));
    EXPECT_EQ(event["event_type"], "page_viewed");
    // An event without an entity still carries the key with a null value, and missing metadata
    // becomes an empty object, so the five keys are present even for a bare event.
    EXPECT_TRUE(event["entity_id"].is_null());
    EXPECT_EQ(event["metadata"], Json::object());
    const auto stamp = QString::fromStdString(event["client_timestamp"].get<std::string>());
    EXPECT_TRUE(stamp.endsWith(QLatin1Char('Z'))) << stamp.toStdString();
    EXPECT_EQ(DateTime::parse(stamp), DateTime::now(scheduler.clock()).toUtc());
}

// The extra entries are merged over the feature name. With {"step":2,"ok":true} the name stays in
// front and the two follow, while an extra "feature" key overwrites the value, leaving
// {"feature":"x"}.
TEST_F(AnalyticsLoggerTest, FeatureUsedPutsTheNameFirstAndLetsAnExtraFeatureReplaceIt)
{
    const struct {
        const char *name;
        std::optional<Json> extra;
        Json metadata;
    } cases[] = {
        {"no extra", std::nullopt, Json::parse(R"({"feature":"memory_modal_opened"})")},
        {"extra entries follow", Json::parse(R"({"step":2,"ok":true})"),
         Json::parse(R"({"feature":"memory_modal_opened","step":2,"ok":true})")},
        {"extra feature wins", Json::parse(R"({"feature":"x"})"), Json::parse(R"({"feature":"x"})")},
    };
    AnalyticsLogger logger(client, scheduler, sink());
    // The events are queued together and sent by one flush, so the event at index i belongs to the
    // case at index i.
    for (const auto &c : cases)
        trackFeatureUsed(logger, QStringLiteral("memory_modal_opened"), c.extra);
    logger.flush();
    ASSERT_EQ(events().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(events()[i]["event_type"], "feature_used") << cases[i].name;
        // Comparing the dumped text makes key order count as well as the values.
        EXPECT_EQ(events()[i]["metadata"].dump(), cases[i].metadata.dump()) << cases[i].name;
    }
}

// Six calls give four events: starting a running session and ending a closed one record nothing.
// After an end, a new start opens another session.
TEST_F(AnalyticsLoggerTest, SessionTransitionsRecordOneEventEach)
{
    AnalyticsLogger logger(client, scheduler, sink());
    logger.startSession();
    logger.startSession();
    logger.endSessionAndFlush();
    logger.endSessionAndFlush();
    logger.startSession();
    logger.endSessionAndFlush();
    std::vector<std::string> types;
    for (const auto &event : events())
        types.push_back(event["event_type"].get<std::string>());
    EXPECT_EQ(types, (std::vector<std::string>{"session_started", "session_ended", "session_started",
                                               "session_ended"}));
}

// The session is still open when the logger is disposed, yet the later endSessionAndFlush() must
// not record its end or send the queue. No request at all may leave, not even an empty batch.
TEST_F(AnalyticsLoggerTest, DisposingDropsQueuedEventsWithoutSessionEnd)
{
    AnalyticsLogger logger(client, scheduler, sink());
    logger.startSession();
    trackFeatureUsed(logger, QStringLiteral("reminder_offer_shown"));
    logger.dispose();
    logger.endSessionAndFlush();
    scheduler.runUntilIdle();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(transport->requests().size(), 0u);
}

// With 99 events queued nothing is sent at 29 seconds. The hundredth then triggers the upload by
// size, one second before the timer would have. The next event stands alone and has to wait for
// the timer, which brings the total to 101.
TEST_F(AnalyticsLoggerTest, HundredthEventUploadsAtOnceOtherwiseAfterThirtySeconds)
{
    AnalyticsLogger logger(client, scheduler, sink());
    for (int i = 0; i < 99; ++i)
        logger.track(AnalyticsEventType::featureUsed);
    scheduler.advance(29s);
    EXPECT_EQ(transport->requests().size(), 0u);
    logger.track(AnalyticsEventType::featureUsed);
    EXPECT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(events().size(), 100u);
    logger.track(AnalyticsEventType::featureUsed);
    scheduler.advance(30s);
    EXPECT_EQ(events().size(), 101u);
}

} // namespace
} // namespace quellory
