/*
 * Checks that the provider's local date changes exactly at the next local day's first instant, and
 * that nextLocalDayStart() finds that instant across clock changes. The table test drives a
 * container on a virtual scheduler up to the boundary and past it, one zone a case; the sweep
 * calls the function directly at many instants. The device zone is overridden first in both, since
 * local dates and day starts follow from it.
 */
#include "core/items/lists/task_list_providers.h"

#include "core/time/app_clock.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_time.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// The instants are in UTC, so a case is unambiguous even where the local hour occurs twice or not
// at all; before and after are the local dates on either side of nextDayUtcMs.
struct AnchorCase {
    const char *what;
    const char *zone;
    std::int64_t startUtcMs;   // the instant the anchor is built at
    std::int64_t nextDayUtcMs; // the next day's first instant
    QDate before;
    QDate after;
};

// Epoch milliseconds of a UTC wall clock.
std::int64_t utcMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return DateTime::utc(y, mo, d, h, mi, s, ms).millisecondsSinceEpoch();
}

// For the 23-hour day, Berlin's 31 March starts at 23:00 UTC (+1) and ends at 22:00 UTC (+2). For
// the skipped midnight, São Paulo reaches 03:00 UTC on 4 November and its clocks go straight from
// 23:59:59 to 01:00.
const AnchorCase kCases[] = {
    {"one millisecond before midnight", "Europe/Berlin", utcMs(2024, 5, 10, 21, 59, 59, 999),
     utcMs(2024, 5, 10, 22), {2024, 5, 10}, {2024, 5, 11}},
    {"the day the clocks go forward is 23 hours", "Europe/Berlin", utcMs(2024, 3, 30, 23),
     utcMs(2024, 3, 31, 22), {2024, 3, 31}, {2024, 4, 1}},
    {"the day the clocks go back is 25 hours", "America/Los_Angeles", utcMs(2024, 11, 3, 7),
     utcMs(2024, 11, 4, 8), {2024, 11, 3}, {2024, 11, 4}},
    {"midnight skipped: the day starts at 01:00", "America/Sao_Paulo", utcMs(2018, 11, 4, 2, 59, 59, 999),
     utcMs(2018, 11, 4, 3), {2018, 11, 3}, {2018, 11, 4}},
    {"midnight skipped, half an hour before", "America/Santiago", utcMs(2019, 9, 8, 3, 30),
     utcMs(2019, 9, 8, 4), {2019, 9, 7}, {2019, 9, 8}},
    {"the hour before midnight repeated", "America/Sao_Paulo", utcMs(2018, 2, 18, 1, 30),
     utcMs(2018, 2, 18, 3), {2018, 2, 17}, {2018, 2, 18}},
    // 00:00:59 ADT went back to 23:01 AST: at 23:30 the second time, midnight has already passed once.
    {"back over midnight a minute after it", "America/Moncton", utcMs(2004, 10, 31, 3, 30),
     utcMs(2004, 10, 31, 4), {2004, 10, 30}, {2004, 10, 31}},
    // 02:00 (+11) went back to 23:00 (+08) of the day before.
    {"back three hours over midnight", "Antarctica/Casey", utcMs(2010, 3, 4, 15, 30), utcMs(2010, 3, 4, 16),
     {2010, 3, 4}, {2010, 3, 5}},
};

TEST(TodayAnchor, RollsOverAtTheNextDaysFirstInstantAndOnlyThen)
{
    for (const AnchorCase &c : kCases) {
        SCOPED_TRACE(c.what);
        DeviceTimeZoneOverride zone(c.zone);
        const DateTime start = DateTime::fromMillisecondsSinceEpoch(c.startUtcMs);
        VirtualScheduler scheduler(start.toTimePoint());
        AppClock::Override clock(scheduler.clock());
        ProviderContainer container(scheduler, {});
        auto anchor = container.watch(todayAnchorProvider);

        const DateTime nextDay = DateTime::fromMillisecondsSinceEpoch(c.nextDayUtcMs);
        EXPECT_EQ(nextLocalDayStart(start), nextDay);
        EXPECT_EQ(container.read(todayAnchorProvider), c.before);
        // A single timer is waiting, the one for the next day.
        EXPECT_EQ(scheduler.pendingTimers(), 1u);

        scheduler.advance((nextDay - start) - 1us);
        EXPECT_EQ(container.read(todayAnchorProvider), c.before) << "a microsecond early";
        scheduler.advance(1us);
        EXPECT_EQ(container.read(todayAnchorProvider), c.after);
        // One timer again, for the day after: no firing at once.
        EXPECT_EQ(scheduler.pendingTimers(), 1u);
        // The shortest of the days entered here has 23 hours, so 20 hours on the date must be
        // unchanged.
        scheduler.advance(20h);
        EXPECT_EQ(container.read(todayAnchorProvider), c.after);
        EXPECT_EQ(scheduler.pendingTimers(), 1u);
        container.dispose();
    }
}

TEST(TodayAnchor, NextDayStartIsAlwaysLater)
{
    // Every quarter hour across the two changes of a year in a zone that skips midnight.
    DeviceTimeZoneOverride zone("America/Sao_Paulo");
    // Each start is swept for 48 hours, 192 instants, which takes in the change at the end of that
    // day.
    for (const DateFields &day : {DateFields{2018, 2, 17, 0, 0, 0, 0, 0}, DateFields{2018, 11, 3, 0, 0, 0, 0, 0}}) {
        DateTime at = DateTime::fromFields(day, false);
        const DateTime end = at + 48h;
        for (; at.isBefore(end); at = at + 15min) {
            const DateTime next = nextLocalDayStart(at);
            ASSERT_TRUE(next.isAfter(at)) << at.toString().toStdString();
            // The bound is met when an hour is repeated: 17 February 2018 runs from 02:00 UTC to
            // 03:00 UTC the next day, 25 hours.
            EXPECT_LE(next - at, 25h) << at.toString().toStdString();
            // A later instant is not enough: in a repeated hour it could still fall on the same
            // local date.
            EXPECT_GT(QDate(next.toLocal().year(), next.toLocal().month(), next.toLocal().day()),
                      QDate(at.toLocal().year(), at.toLocal().month(), at.toLocal().day()))
                << at.toString().toStdString();
        }
    }
}

} // namespace
} // namespace quellory
