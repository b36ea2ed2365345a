// The items created on a day: the request (one path segment, the day's offset from UTC in the
// application's zone) and the reading of the answer.
#include "core/items/lists/date_entities.h"

#include "core/time/timezone_service.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using nlohmann::ordered_json;

// TimezoneService is one instance shared by the whole process, so each test clears the zone source
// and state behind it; otherwise the next test could start in this one's zone.
class ZoneFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        TimezoneService::instance().setSystemZoneNameSource({});
        TimezoneService::instance().resetForTesting();
    }

    static void useZone(const QString &name)
    {
        // A test may switch zones midway, so the earlier state is dropped first. The source is in
        // place before init() runs, and waitFor blocks until that coroutine ends, so callers can
        // use the zone on return.
        TimezoneService::instance().resetForTesting();
        TimezoneService::instance().setSystemZoneNameSource([name] { return name; });
        QCoro::waitFor(TimezoneService::instance().init());
    }
};

using DayOffsetTest = ZoneFixture;

TEST_F(DayOffsetTest, NoonOfTheDayInTheApplicationsZone)
{
    useZone(QStringLiteral("America/St_Johns"));
    // Newfoundland is 3 h 30 min behind UTC in winter, -(3 * 60 + 30) = -210, and 2 h 30 min
    // behind in summer, -150.
    EXPECT_EQ(dayUtcOffsetMinutes(QStringLiteral("2024-01-15")), -210);
    EXPECT_EQ(dayUtcOffsetMinutes(QStringLiteral("2024-07-15")), -150);
    // The clocks go forward at 02:00 on 10 March: noon already has the summer offset.
    EXPECT_EQ(dayUtcOffsetMinutes(QStringLiteral("2024-03-10")), -150);
    useZone(QStringLiteral("UTC"));
    EXPECT_EQ(dayUtcOffsetMinutes(QStringLiteral("2024-01-15")), 0);
}

TEST_F(DayOffsetTest, TextThatIsNoDateTakesTheDevicesOffset)
{
    useZone(QStringLiteral("Asia/Kolkata"));
    // The machine's own offset, which Qt gives in seconds, hence the division by 60. It is not
    // taken from the zone set above, whose offset is 330 minutes.
    const int device = QDateTime::currentDateTime().offsetFromUtc() / 60;
    for (const char *text : {"today", "2024-13-01", "2024-3-5", "", "2024-03-05x"})
        EXPECT_EQ(dayUtcOffsetMinutes(QString::fromLatin1(text)), device) << text;
}

class DateRepositoryTest : public ZoneFixture {
protected:
    DateEntitiesResponse fetch(const QString &date)
    {
        return testing::runToEnd(m_repository.fetchDateEntities(date));
    }

    void answer(ordered_json body)
    {
        // The handler holds its own copy of body, because it runs later, during fetch; it gives
        // the same answer to every request until another one replaces it.
        m_transport->setHandler([body](const RequestOptions &) { return FakeTransport::Answer::json(body); });
    }

    static ordered_json entity(const char *createdAt = "2024-03-05T09:30:00.000Z")
    {
        return {{"entity_type", "task"}, {"entity_id", "t1"}, {"title", "Buy milk"}, {"created_at", createdAt}};
    }

    // Declared before m_repository, whose initializer uses it: members are built in declaration
    // order.
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    DateRepository m_repository{
        std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"})};
};

TEST_F(DateRepositoryTest, TheQueryCarriesTheOffsetUnlessItIsZero)
{
    answer({{"date", "2024-01-15"}, {"entities", ordered_json::array({entity()})}, {"total", 1}});
    useZone(QStringLiteral("America/St_Johns"));
    const DateEntitiesResponse got = fetch(QStringLiteral("2024-01-15"));
    ASSERT_EQ(got.entities.size(), 1U);
    EXPECT_EQ(got.entities[0]->title, QStringLiteral("Buy milk"));
    EXPECT_EQ(got.total, 1);
    const RequestOptions &sent = m_transport->lastRequest();
    EXPECT_EQ(sent.path, QStringLiteral("/dates/2024-01-15/entities"));
    EXPECT_EQ(sent.query.value(QStringLiteral("tz_offset_minutes")), QStringLiteral("-210"));
    // -210 / 60 is -3.5, and the hours are cut towards zero to -3, not rounded down to -4; the
    // minutes carry the exact offset.
    EXPECT_EQ(sent.query.value(QStringLiteral("tz_offset_hours")), QStringLiteral("-3"));

    useZone(QStringLiteral("UTC"));
    fetch(QStringLiteral("2024-01-15"));
    EXPECT_TRUE(m_transport->lastRequest().query.isEmpty());
}

TEST_F(DateRepositoryTest, TheDateIsOneEscapedSegmentAndDotsNeverLeaveTheDevice)
{
    answer({{"date", "x"}, {"entities", ordered_json::array()}, {"total", 0}});
    fetch(QStringLiteral("a/b?c"));
    EXPECT_EQ(m_transport->lastRequest().path, QStringLiteral("/dates/a%2Fb%3Fc/entities"));
    // Forgets the request above, so the last check sees only what the three dates below send. As
    // path segments, dots would change the path asked for, "/dates/../entities" resolving to
    // "/entities", so fetch has to throw before anything goes out.
    m_transport->clearRequests();
    for (const char *date : {"", ".", ".."})
        EXPECT_THROW(fetch(QString::fromLatin1(date)), std::invalid_argument) << date;
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(DateRepositoryTest, AnAnswerThatDoesNotReadFailsWhole)
{
    // Each body breaks one thing, and a single unreadable entity must fail the whole answer
    // instead of being dropped from the list.
    const std::vector<std::pair<const char *, ordered_json>> broken = {
        {"not an object", ordered_json::array()},
        {"no total", {{"date", "d"}, {"entities", ordered_json::array()}}},
        {"bad created_at", {{"date", "d"}, {"entities", ordered_json::array({entity("yesterday")})}, {"total", 1}}},
        {"entity without a title",
         {{"date", "d"},
          {"entities", ordered_json::array({{{"entity_type", "note"}, {"entity_id", "n"}, {"created_at", "2024-03-05T09:30:00Z"}}})},
          {"total", 1}}},
    };
    for (const auto &[name, body] : broken) {
        answer(body);
        EXPECT_ANY_THROW(fetch(QStringLiteral("2024-03-05"))) << name;
    }
    // A total given as any number reads as an integer.
    answer({{"date", "d"}, {"entities", ordered_json::array()}, {"total", 3.0}});
    EXPECT_EQ(fetch(QStringLiteral("2024-03-05")).total, 3);
}

} // namespace
} // namespace quellory
