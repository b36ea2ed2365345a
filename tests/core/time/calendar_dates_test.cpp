/*
 * Checks which calendar day a value belongs to, how days are counted between dates, and how long
 * AppClock may reuse the day it last worked out. Two zones are in play: the device's, held at Los
 * Angeles by a fixture member, and the user's, which a test can load into the shared
 * TimezoneService. Expected days are mostly built from local fields, so a day shifted by a
 * conversion shows up as a mismatch. Tests about today drive a ManualClock, and the cache tests
 * add a stopwatch of their own, so no check waits for real time to pass.
 */
#include "core/time/app_clock.h"
#include "core/time/calendar_dates.h"
#include "core/time/timezone_service.h"

#include "tests/core/time/time_test_support.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

TimePoint utcTimePoint(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return DateTime::utc(year, month, day, hour, minute, second, ms).toTimePoint();
}

// Device in Los Angeles; the shared TimezoneService starts uninitialised (device-local conversions).
class CalendarDatesTest : public ::testing::Test {
protected:
    void SetUp() override { TimezoneService::instance().resetForTesting(); }
    // The service is one shared instance, so a zone source left in place could decide the
    // conversions of the next test.
    void TearDown() override
    {
        TimezoneService::instance().setSystemZoneNameSource({});
        TimezoneService::instance().resetForTesting();
        setZoneDatabaseLocalZone(QTimeZone::utc());
    }

    // Each call starts from a reset service, so one test can go through several zones, and
    // blocking on init finishes the set-up before the next check. The source keeps only the
    // pointer, so the name must live until the source is cleared, as string literals do.
    static void useUserZone(const char *name)
    {
        auto &service = TimezoneService::instance();
        service.resetForTesting();
        service.setSystemZoneNameSource([name] { return QString::fromLatin1(name); });
        QCoro::waitFor(service.init());
    }

    DeviceTimeZoneOverride m_zone{"America/Los_Angeles"};
};

} // namespace

TEST_F(CalendarDatesTest, AllDayValuesKeepTheirUtcDayInEveryZone)
{
    // This instant is 16:00 on 6 March in Los Angeles, 14:00 in Honolulu and 19:00 in New York,
    // but 09:00 on 7 March in Tokyo. Converting to the user's zone before taking the day would
    // fail in three of the four zones.
    const DateTime allDay = DateTime::parse("2024-03-07T00:00:00Z");
    const char *zones[] = {"America/Los_Angeles", "Pacific/Honolulu", "Asia/Tokyo", "America/New_York"};
    for (const char *zone : zones) {
        SCOPED_TRACE(zone);
        useUserZone(zone);
        EXPECT_EQ(calendarDateOf(allDay, true), DateTime::local(2024, 3, 7));
    }

    // The same instant as a timed value falls on the user's day: 6 March in Los Angeles, 7 in Tokyo.
    useUserZone("America/Los_Angeles");
    EXPECT_EQ(calendarDateOf(allDay, false), DateTime::local(2024, 3, 6));
    EXPECT_EQ(userLocalDate(allDay), DateTime::local(2024, 3, 6));
    useUserZone("Asia/Tokyo");
    EXPECT_EQ(calendarDateOf(allDay, false), DateTime::local(2024, 3, 7));
    // Tokyo is nine hours ahead, so 15:00Z is exactly 00:00 on the 8th: midnight belongs to the
    // day it opens.
    EXPECT_EQ(userLocalDate(DateTime::utc(2024, 3, 7, 15)), DateTime::local(2024, 3, 8));
}

TEST_F(CalendarDatesTest, DaysBetweenCountsCalendarDaysNotElapsedHours)
{
    struct Case {
        DateTime from;
        DateTime to;
        std::int64_t days;
    };
    // Elapsed hours divided by 24 would not pass. The November row spans 49 hours because the
    // clocks go back on the 3rd, two minutes across midnight count as 1, and 23 hours 58 minutes
    // inside one day count as 0. The February row steps over the 29th of a leap year.
    const Case cases[] = {
        // Los Angeles springs forward on 10 March: 47 hours, still 2 days.
        {DateTime::local(2024, 3, 9), DateTime::local(2024, 3, 11), 2},
        {DateTime::local(2024, 3, 11), DateTime::local(2024, 3, 9), -2},
        {DateTime::local(2024, 3, 9), DateTime::local(2024, 3, 9), 0},
        {DateTime::local(2024, 11, 2, 12), DateTime::local(2024, 11, 4, 12), 2},
        {DateTime::local(2024, 3, 9, 23, 59), DateTime::local(2024, 3, 10, 0, 1), 1},
        {DateTime::local(2024, 3, 9, 0, 1), DateTime::local(2024, 3, 9, 23, 59), 0},
        {DateTime::local(2023, 12, 31), DateTime::local(2024, 1, 1), 1},
        {DateTime::local(2024, 2, 28), DateTime::local(2024, 3, 1), 2},
        {DateTime::utc(1970, 1, 1), DateTime::utc(2024, 3, 9), 19791},
        // Fields as they stand, whatever the flag: 01:00Z on the 10th is the 9th in Los Angeles.
        {DateTime::local(2024, 3, 9), DateTime::utc(2024, 3, 10, 1), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(daysBetween(c.from, c.to), c.days)
            << c.from.toString().toStdString() << " -> " << c.to.toString().toStdString();
}

TEST_F(CalendarDatesTest, SameCalendarDayComparesFieldsAsTheyStand)
{
    const DateTime morning = DateTime::local(2024, 3, 9, 0, 0, 0, 0, 1);
    EXPECT_TRUE(isSameCalendarDay(morning, DateTime::local(2024, 3, 9, 23, 59, 59)));
    EXPECT_TRUE(isSameCalendarDay(morning, DateTime::utc(2024, 3, 9, 23)));
    // One instant, two days: 20:00 in Los Angeles is already the 10th in UTC.
    const DateTime evening = DateTime::local(2024, 3, 9, 20);
    EXPECT_FALSE(isSameCalendarDay(evening, evening.toUtc()));
    // The day number is 9 in both pairs, and only the year or the month differs, so all three
    // fields have to be compared.
    EXPECT_FALSE(isSameCalendarDay(DateTime::local(2024, 3, 9), DateTime::local(2023, 3, 9)));
    EXPECT_FALSE(isSameCalendarDay(DateTime::local(2024, 3, 9), DateTime::local(2024, 4, 9)));
}

TEST_F(CalendarDatesTest, DateKeysArePaddedFromTheDatesOwnFields)
{
    EXPECT_EQ(formatDateKey(DateTime::local(987, 1, 5)), "0987-01-05");
    // 23:59 in Los Angeles is 07:59Z on the 8th, so a key made after converting to UTC would be a
    // day late.
    EXPECT_EQ(formatDateKey(DateTime::local(2024, 3, 7, 23, 59)), "2024-03-07");
    EXPECT_EQ(formatDateKey(DateTime::utc(2024, 12, 31, 23)), "2024-12-31");
}

TEST_F(CalendarDatesTest, DueDatesForTheServiceAreUtcInstantsOrUtcMidnights)
{
    const DateTime lateEvening = DateTime::local(2024, 3, 7, 23, 15);
    // With the flag false only the written day counts: 23:15 on the 7th becomes 00:00Z on the 7th,
    // although that moment is already the 8th in UTC.
    EXPECT_EQ(dueDateForService(lateEvening, false), DateTime::utc(2024, 3, 7));
    EXPECT_EQ(dueDateForService(DateTime::utc(2024, 3, 7, 3), false), DateTime::utc(2024, 3, 7));
    // Before the zone is known the wall clock is the device's.
    EXPECT_EQ(dueDateForService(lateEvening, true), DateTime::utc(2024, 3, 8, 7, 15));

    useUserZone("Europe/Berlin");
    // Once the user's zone is loaded, local fields are read as that zone's wall clock: 09:00 in
    // Berlin is 08:00Z, where the device's zone would give 17:00Z.
    EXPECT_EQ(dueDateForService(DateTime::local(2024, 3, 7, 9), true), DateTime::utc(2024, 3, 7, 8));
    EXPECT_EQ(calendarDateOf(dueDateForService(lateEvening, false), true), DateTime::local(2024, 3, 7));
}

TEST_F(CalendarDatesTest, DayCountsFromTodayFollowTheCurrentClock)
{
    // 2024-03-10 00:10 in Los Angeles.
    ManualClock clock(utcTimePoint(2024, 3, 10, 8, 10));
    AppClock::Override scope(clock);

    EXPECT_EQ(todayLocalDate(), DateTime::local(2024, 3, 10));
    EXPECT_EQ(AppClock::today(), DateTime::local(2024, 3, 10));
    EXPECT_EQ(AppClock::now(), DateTime::local(2024, 3, 10, 0, 10));
    EXPECT_EQ(daysFromToday(DateTime::local(2024, 3, 10, 23, 59)), 0);
    EXPECT_EQ(daysFromToday(DateTime::local(2024, 3, 11)), 1);
    // Only 20 minutes before the clock's time, yet a full day back, because midnight lies between.
    EXPECT_EQ(daysFromToday(DateTime::local(2024, 3, 9, 23, 50)), -1);
    EXPECT_EQ(daysFromToday(DateTime::local(2024, 4, 10)), 31);

    // All-day 10 March (UTC midnight) is today; the timed instant 2024-03-10T00:00Z is the 9th here.
    EXPECT_EQ(calendarDaysFromToday(DateTime::utc(2024, 3, 10), true), 0);
    EXPECT_EQ(calendarDaysFromToday(DateTime::utc(2024, 3, 10), false), -1);

    // The clocks go forward at 02:00 on the 10th, so 24 hours after 00:10 it is 01:10 on the 11th.
    clock.advance(24h);
    EXPECT_EQ(todayLocalDate(), DateTime::local(2024, 3, 11));
    EXPECT_EQ(daysFromToday(DateTime::local(2024, 3, 10)), -1);
}

namespace {

// The cache of AppClock::today with a hand-driven system clock and stopwatch.
class AppClockCacheTest : public ::testing::Test {
protected:
    AppClockCacheTest()
    {
        // The default clock itself is swapped here, because a clock installed through Override
        // bypasses the cache under test.
        AppClock::setDefaultClockForTesting(&m_clock);
        AppClock::setStopwatchForTesting([this] { return m_stopwatch; });
    }
    // Both hooks point into this fixture, so they are cleared before its members go away.
    ~AppClockCacheTest() override
    {
        AppClock::setDefaultClockForTesting(nullptr);
        AppClock::setStopwatchForTesting({});
    }

    // Moves the wall clock and the stopwatch together.
    void elapse(Duration d)
    {
        m_clock.advance(d);
        m_stopwatch += d;
    }

    DeviceTimeZoneOverride m_zone{"America/Los_Angeles"};
    // 23:59:59.800 on 9 March in Los Angeles.
    ManualClock m_clock{utcTimePoint(2024, 3, 10, 7, 59, 59, 800)};
    Duration m_stopwatch{0};
};

} // namespace

TEST_F(AppClockCacheTest, ReusesTheDayForHalfASecondAndRecomputesAfter)
{
    const DateTime ninth = DateTime::local(2024, 3, 9);
    const DateTime tenth = DateTime::local(2024, 3, 10);
    EXPECT_EQ(AppClock::today(), ninth);

    elapse(300ms); // past midnight, but the value is reused
    EXPECT_EQ(AppClock::today(), ninth);
    elapse(200ms); // exactly 0.5 s: still reused
    EXPECT_EQ(AppClock::today(), ninth);
    // At 501 ms the day is worked out again, although it was last read 1 ms ago: reusing the value
    // does not extend its life.
    elapse(1ms);
    EXPECT_EQ(AppClock::today(), tenth);

    // A jump of the wall clock is seen once the stopwatch moved on.
    m_clock.advance(48h);
    // The day was last computed at 501 ms on the stopwatch. It is now 400 ms old and still stands,
    // though the wall clock is two days ahead; the next 200 ms bring it to 600 ms and the jump
    // shows.
    m_stopwatch += 400ms;
    EXPECT_EQ(AppClock::today(), tenth);
    m_stopwatch += 200ms;
    EXPECT_EQ(AppClock::today(), DateTime::local(2024, 3, 12));
}

TEST_F(AppClockCacheTest, AnInstalledClockIsReadOnEveryCallAndLeavesTheCacheAlone)
{
    EXPECT_TRUE(AppClock::usesDefaultClock());
    EXPECT_EQ(AppClock::today(), DateTime::local(2024, 3, 9));
    {
        ManualClock preview(utcTimePoint(2025, 1, 1, 20));
        AppClock::Override scope(preview);
        EXPECT_FALSE(AppClock::usesDefaultClock());
        EXPECT_EQ(&AppClock::clock(), &preview);
        EXPECT_EQ(AppClock::today(), DateTime::local(2025, 1, 1));
        // 20:00Z is noon in Los Angeles, and 13 hours later it is 01:00 on the 2nd. The stopwatch
        // has not moved, so a reused day would still be the 1st.
        preview.advance(13h);
        EXPECT_EQ(AppClock::today(), DateTime::local(2025, 1, 2));
        {
            ManualClock inner(utcTimePoint(2030, 6, 1, 12));
            AppClock::Override nested(inner);
            EXPECT_EQ(AppClock::now(), DateTime::local(2030, 6, 1, 5));
        }
        EXPECT_EQ(&AppClock::clock(), &preview);
    }
    EXPECT_EQ(&AppClock::clock(), &m_clock);
    EXPECT_EQ(AppClock::today(), DateTime::local(2024, 3, 9));
}
