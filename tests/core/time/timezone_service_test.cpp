/*
 * Drives TimezoneService with made-up sources of the system zone name and checks which zone it
 * adopts, what it logs and how it converts. init and refresh are coroutines, which the tests run
 * to completion before looking at the result. Two zones are in play: the forced device zone, Los
 * Angeles, and the user's zone held by the service. Adopting a zone also changes the local zone of
 * the zone database, which outlives a service object, so the fixture puts it back after each test.
 */
#include "core/time/timezone_service.h"

#include "platform/log/log.h"
#include "tests/core/time/time_test_support.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace quellory;

namespace {

class TimezoneServiceTest : public ::testing::Test {
protected:
    // The zone database's local zone is set through a free function and not tied to the service.
    // Without this, a zone adopted in one test would still be in force in the next.
    void TearDown() override { setZoneDatabaseLocalZone(QTimeZone::utc()); }

    static void initialise(TimezoneService &service) { QCoro::waitFor(service.init()); }

    DeviceTimeZoneOverride m_zone{"America/Los_Angeles"};
    LogCapture m_log;
};

const QString kDetectionFailed = QStringLiteral("TimezoneService: native detection failed: ");

} // namespace

TEST_F(TimezoneServiceTest, DetectionFailuresFallBackToNewYorkLogAndStillInitialise)
{
    struct Case {
        const char *label;
        TimezoneService::SystemZoneNameSource source;
        const char *error;
    };
    // Three ways to fail: the source throws, returns no name, or returns a name the database
    // doesn't know. They differ only in the logged reason.
    const Case cases[] = {
        {"platform throws", []() -> QString { throw std::runtime_error("MissingPluginException"); },
         "MissingPluginException"},
        {"platform reports nothing", [] { return QString(); }, "the platform reported no time-zone name"},
        {"unknown name", [] { return QStringLiteral("Mars/Olympus_Mons"); },
         "Location with the name \"Mars/Olympus_Mons\" doesn't exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        m_log.clear();
        // The rows share one fixture. Without this reset, New York left over from the previous row
        // would satisfy the check below even if this row never set it.
        setZoneDatabaseLocalZone(QTimeZone::utc());
        TimezoneService service(c.source);
        initialise(service);

        EXPECT_TRUE(service.isInitialized());
        EXPECT_EQ(service.zoneName(), "America/New_York");
        EXPECT_EQ(zoneDatabaseLocalZone(), QTimeZone("America/New_York"));
        EXPECT_EQ(m_log.lines(), QStringList{kDetectionFailed + QString::fromUtf8(c.error)});
        // 12:00Z is 08:00 in New York (EDT), shown as a device-local wall clock.
        const DateTime wallClock = service.toUserZone(DateTime::utc(2024, 7, 4, 12));
        EXPECT_FALSE(wallClock.isUtc());
        EXPECT_EQ(wallClock.fields(), (DateFields{2024, 7, 4, 8}));
    }
}

TEST_F(TimezoneServiceTest, DetectedZoneBecomesTheUserZoneOnce)
{
    // Counts queries to show that a second init doesn't ask the platform again.
    int asked = 0;
    TimezoneService service([&] {
        ++asked;
        return QStringLiteral("Europe/Berlin");
    });
    EXPECT_FALSE(service.isInitialized());
    // The name already reads as the fallback before init, so it can't tell whether detection has
    // run; isInitialized does.
    EXPECT_EQ(service.zoneName(), "America/New_York");

    initialise(service);
    initialise(service);

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(service.isInitialized());
    EXPECT_EQ(service.zoneName(), "Europe/Berlin");
    EXPECT_EQ(service.zone(), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(zoneDatabaseLocalZone(), QTimeZone("Europe/Berlin"));
    EXPECT_TRUE(m_log.lines().isEmpty());
}

TEST_F(TimezoneServiceTest, ConvertsBetweenInstantsAndUserWallClockTimes)
{
    TimezoneService service([] { return QStringLiteral("Europe/Berlin"); });
    // 23:30Z is 15:30 in Los Angeles but 00:30 the next day in Berlin, so a result in the wrong
    // zone differs in date as well as hour.
    const DateTime instant = DateTime::utc(2024, 3, 9, 23, 30, 0, 1, 2);

    // Before init: plain device-local time (Los Angeles), both ways.
    EXPECT_EQ(service.toUserZone(instant), instant.toLocal());
    EXPECT_EQ(service.fromUserZone(DateTime::local(2024, 3, 9, 15, 30)), DateTime::utc(2024, 3, 9, 23, 30));

    initialise(service);
    struct Case {
        DateTime instant;
        DateFields wallClock;
    };
    const Case cases[] = {
        {instant, {2024, 3, 10, 0, 30, 0, 1, 2}},
        {DateTime::utc(2024, 7, 1, 10), {2024, 7, 1, 12}},
        {DateTime::utc(2024, 3, 31, 1), {2024, 3, 31, 3}}, // Berlin's DST starts
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.instant.toString().toStdString());
        // The result carries the user's clock fields under the local flag. Its fields are
        // meaningful, but its instant isn't the original one, because the device zone differs from
        // the user's. Use fromUserZone to get back, not toUtc.
        const DateTime wallClock = service.toUserZone(c.instant);
        EXPECT_FALSE(wallClock.isUtc());
        EXPECT_EQ(wallClock.fields(), c.wallClock);
        EXPECT_EQ(service.fromUserZone(wallClock), c.instant.toUtc());
        EXPECT_TRUE(service.fromUserZone(wallClock).isUtc());
    }
    // The fields count, whatever the flag says.
    EXPECT_EQ(service.fromUserZone(DateTime::utc(2024, 7, 1, 12)), DateTime::utc(2024, 7, 1, 10));
    // Local input is read as-is, not converted first.
    EXPECT_EQ(service.toUserZone(DateTime::local(2024, 7, 1, 3)).fields(), (DateFields{2024, 7, 1, 12}));
}

TEST_F(TimezoneServiceTest, RefreshAdoptsAChangedZoneAndKeepsStateOnFailure)
{
    QString systemName = QStringLiteral("Europe/Berlin");
    bool failing = false;
    // Captures by reference, so changing the two variables above changes what the next query
    // returns.
    TimezoneService service([&] {
        if (failing)
            throw std::runtime_error("channel closed");
        return systemName;
    });
    initialise(service);

    systemName = QStringLiteral("Asia/Tokyo");
    // Unlike a repeated init, refresh asks the source again, which is how the move from Berlin to
    // Tokyo is noticed.
    QCoro::waitFor(service.refresh());
    EXPECT_EQ(service.zoneName(), "Asia/Tokyo");
    EXPECT_EQ(zoneDatabaseLocalZone(), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(service.toUserZone(DateTime::utc(2024, 1, 1)).hour(), 9);

    // A failed query changes nothing; a name the database does not know is held while the
    // previous zone stays in force.
    const struct {
        bool throws;
        QString name;
        // The name expected afterwards. When the query throws it stays Asia/Tokyo; when the name
        // is unknown, zoneName reports that name although conversions still use Tokyo.
        const char *held;
    } failures[] = {{true, QString(), "Asia/Tokyo"}, {false, QStringLiteral("Nowhere/Land"), "Nowhere/Land"}};
    for (const auto &[throws, name, held] : failures) {
        failing = throws;
        systemName = name;
        m_log.clear();
        QCoro::waitFor(service.refresh());
        EXPECT_EQ(service.zoneName(), QString::fromLatin1(held));
        EXPECT_EQ(zoneDatabaseLocalZone(), QTimeZone("Asia/Tokyo"));
        EXPECT_EQ(service.toUserZone(DateTime::utc(2024, 1, 1)).hour(), 9);
        // ASSERT stops the test here, since first() on the next line needs a non-empty list.
        ASSERT_EQ(m_log.lines().size(), 1);
        EXPECT_TRUE(m_log.lines().first().startsWith("TimezoneService: refresh failed: "));
    }
    EXPECT_TRUE(m_log.contains("TimezoneService: refresh failed: Location with the name \"Nowhere/Land\""));
}

TEST_F(TimezoneServiceTest, SharedInstanceBacksInUserZone)
{
    auto &shared = TimezoneService::instance();
    // The instance is shared by the whole process, so the test resets it both before use and at
    // the end. inUserZone takes no service argument and reads this instance, falling back to
    // device-local time until init has run.
    shared.resetForTesting();
    const DateTime instant = DateTime::utc(2024, 3, 7);
    EXPECT_EQ(inUserZone(instant), instant.toLocal());

    shared.setSystemZoneNameSource([] { return QStringLiteral("Asia/Tokyo"); });
    initialise(shared);
    EXPECT_EQ(inUserZone(instant).fields(), (DateFields{2024, 3, 7, 9}));

    shared.setSystemZoneNameSource({});
    shared.resetForTesting();
    EXPECT_FALSE(shared.isInitialized());
    EXPECT_EQ(shared.zoneName(), "America/New_York");
}

TEST(ZoneLookup, KnowsIanaNamesOnly)
{
    EXPECT_EQ(lookUpTimeZone("America/Los_Angeles"), QTimeZone("America/Los_Angeles"));
    EXPECT_THROW(lookUpTimeZone("Mars/Olympus_Mons"), std::runtime_error);
    EXPECT_THROW(lookUpTimeZone(""), std::runtime_error);
    EXPECT_FALSE(systemTimeZoneName().isEmpty());
}
