/*
 * Pins down the exact wording of date and time labels: clock times, month and weekday names, dates
 * with or without a year, and relative days and ages. A ManualClock installed for the life of the
 * fixture fixes the current time, so each expected label can be worked out from Friday 7 March
 * 2025 unless a test moves the clock. The 12 or 24 hour choice and the user's zone come from
 * replaceable global sources, which the helpers set and the destructor clears. Most tests are
 * tables whose rows sit on either side of a threshold.
 */
#include "core/time/app_clock.h"
#include "core/time/date_labels.h"
#include "core/time/timezone_service.h"

#include "tests/core/time/time_test_support.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <optional>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Device and user in Los Angeles; "now" is Friday 2025-03-07 14:30 there.
class DateLabelsTest : public ::testing::Test {
protected:
    // The device zone member is already in place when this body runs, so 14:30 is read as Los
    // Angeles time and the clock is set to 22:30Z.
    DateLabelsTest() { setNow(DateTime::local(2025, 3, 7, 14, 30)); }
    ~DateLabelsTest() override
    {
        setUses24HourClockSource({});
        TimezoneService::instance().setSystemZoneNameSource({});
        TimezoneService::instance().resetForTesting();
        setZoneDatabaseLocalZone(QTimeZone::utc());
    }

    void setNow(const DateTime &now) { m_clock.set(now.toTimePoint()); }
    static void useUserZone(const char *name)
    {
        auto &service = TimezoneService::instance();
        service.resetForTesting();
        service.setSystemZoneNameSource([name] { return QString::fromLatin1(name); });
        QCoro::waitFor(service.init());
    }
    static void use24HourClock(bool on)
    {
        setUses24HourClockSource([on] { return on; });
    }

    DeviceTimeZoneOverride m_zone{"America/Los_Angeles"};
    ManualClock m_clock;
    // Declared after the clock it refers to, so it is destroyed first and the installed clock does
    // not outlive its scope.
    AppClock::Override m_scope{m_clock};
};

struct LabelCase {
    DateTime value;
    const char *label;
};

} // namespace

TEST_F(DateLabelsTest, ClockTimesFollowThe24HourSetting)
{
    struct Case {
        int hour;
        int minute;
        const char *twentyFour;
        const char *twelve;
    };
    // Midnight and noon are the odd hours of the 12 hour form: 0:30 becomes 12:30 AM and 12:00
    // stays 12 but turns PM. Each value also carries 59 seconds, which are dropped, not rounded
    // up, so 23:59:59 stays 23:59.
    const Case cases[] = {
        {17, 5, "17:05", "5:05 PM"},  {0, 30, "00:30", "12:30 AM"},  {9, 5, "09:05", "9:05 AM"},
        {12, 0, "12:00", "12:00 PM"}, {23, 59, "23:59", "11:59 PM"}, {11, 59, "11:59", "11:59 AM"},
    };
    for (const auto &c : cases) {
        const DateTime value = DateTime::local(2025, 3, 7, c.hour, c.minute, 59);
        use24HourClock(true);
        EXPECT_TRUE(uses24HourClock());
        EXPECT_EQ(formatClockTime(value), c.twentyFour);
        // Los Angeles is eight hours behind UTC on this date, so taking 8 hours off the UTC form
        // gives a UTC value with the same fields: 17:05 local is 01:05Z the next day, less 8 hours
        // is 17:05Z. Any conversion inside the formatter would change the label.
        EXPECT_EQ(formatClockTime(value.toUtc().add(-8h)), c.twentyFour); // the value's own fields
        use24HourClock(false);
        EXPECT_FALSE(uses24HourClock());
        EXPECT_EQ(formatClockTime(value), c.twelve);
    }

    const DateTime nine = DateTime::local(2025, 3, 7, 9);
    EXPECT_EQ(formatTimeRange(nine, nine.add(90min)), "9:00 AM - 10:30 AM");
    EXPECT_EQ(formatTimeRange(nine), "9:00 AM");
    use24HourClock(true);
    EXPECT_EQ(formatTimeRange(nine, nine.add(90min)), "09:00 - 10:30");

    useUserZone("Asia/Tokyo");
    // Unlike formatClockTime, this one converts to the user's zone first: 08:05Z is 17:05 in
    // Tokyo. The 24 hour setting from above still applies.
    EXPECT_EQ(formatUserLocalClockTime(DateTime::utc(2025, 3, 7, 8, 5)), "17:05");

    // The input holds narrow no-break spaces before PM and a no-break space before the dash; all
    // of them must come out as plain spaces.
    EXPECT_EQ(normalizeClockSpaces(QStringLiteral("5:05\u202FPM\u00A0- 6:00\u202FPM")), "5:05 PM - 6:00 PM");
}

TEST_F(DateLabelsTest, MonthAndWeekdayNamesAreEnglish)
{
    const char *months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const char *shortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(monthName(m), months[m - 1]);
        EXPECT_EQ(formatMonthShort(m), shortMonths[m - 1]);
    }
    const char *weekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const char *shortWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Weekday numbers run from 1 for Monday to 7 for Sunday, hence the minus one into the table.
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(formatWeekdayLong(d), weekdays[d - 1]);
        EXPECT_EQ(formatWeekdayShort(d), shortWeekdays[d - 1]);
    }
    // Out-of-range numbers roll over like the reference dates they are drawn from.
    EXPECT_EQ(monthName(13), "January");
    EXPECT_EQ(monthName(0), "December");
    EXPECT_EQ(formatWeekdayLong(8), "Monday");
}

TEST_F(DateLabelsTest, DatesCarryTheYearOnlyOutsideTheCurrentYear)
{
    const LabelCase shortDates[] = {
        {DateTime::local(2025, 3, 7), "Mar 7"},
        {DateTime::local(2025, 12, 31, 23, 59), "Dec 31"},
        {DateTime::local(2023, 3, 7), "Mar 7, 2023"},
        {DateTime::local(2026, 1, 10), "Jan 10, 2026"},
    };
    for (const auto &c : shortDates)
        EXPECT_EQ(formatShortDate(c.value), c.label);

    EXPECT_EQ(formatWeekdayDate(DateTime::local(2025, 3, 7)), "Fri, Mar 7");
    EXPECT_EQ(formatWeekdayDate(DateTime::local(2023, 3, 7)), "Tue, Mar 7, 2023");
    // This format carries the year even for a date in the current year.
    EXPECT_EQ(formatMonthDayYear(DateTime::local(2025, 3, 7)), "Mar 7, 2025");
    EXPECT_EQ(formatMonthDayYear(DateTime::local(2023, 11, 20)), "Nov 20, 2023");

    // "This year" is today's year, so it turns with the clock.
    setNow(DateTime::local(2026, 1, 1, 0, 5));
    // The same two dates as in the table above swap roles: the December one now needs its year and
    // the January one loses it.
    EXPECT_EQ(formatShortDate(DateTime::local(2025, 12, 31)), "Dec 31, 2025");
    EXPECT_EQ(formatShortDate(DateTime::local(2026, 1, 10)), "Jan 10");
}

TEST_F(DateLabelsTest, RelativeDayLabelsUseWordsWithinSixDays)
{
    struct Case {
        int offset;
        const char *label;
        const char *shortLabel;
    };
    // Future days are named up to offset 6, since offset 7 would repeat today's weekday, Friday.
    // The offset is added to the day of the month and rolls over: 7 - 7 is day 0 of March, 28
    // February, and 7 + 300 lands on 1 January 2026. Midnight on the 14th is only 167 hours after
    // midnight on the 7th, so dividing by 24 would give 6 and a weekday name.
    const Case cases[] = {
        {0, "Today", "Today"},
        {1, "Tomorrow", "Tomorrow"},
        {-1, "Yesterday", "Yesterday"},
        {2, "Sunday", "Sun"},
        {6, "Thursday", "Thu"},
        {7, "Mar 14", "Mar 14"},
        {-2, "2 days ago", "2 days ago"},
        {-6, "6 days ago", "6 days ago"},
        {-7, "Feb 28", "Feb 28"},
        {300, "Jan 1, 2026", "Jan 1, 2026"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        // Any time of that day counts, early or late (9 March is 23 hours long here).
        for (const DateTime &day :
             {DateTime::local(2025, 3, 7 + c.offset), DateTime::local(2025, 3, 7 + c.offset, 23, 59)}) {
            EXPECT_EQ(relativeDayLabel(day), c.label);
            // The flag shortens weekday names only; the words, the day counts and the dates stay
            // the same.
            EXPECT_EQ(relativeDayLabel(day, true), c.shortLabel);
        }
    }
}

TEST_F(DateLabelsTest, ForDayLabelsNeverSayYesterday)
{
    // No date gives an empty string. Otherwise the label brings its own leading space, so it can
    // be appended directly to other text.
    EXPECT_EQ(forDayLabel(std::nullopt), "");
    // Past days are given as dates even one day back, while today and later days keep the relative
    // words: the 10th is three days ahead and is named Monday, the 20th is too far and becomes a
    // date.
    const LabelCase cases[] = {
        {DateTime::local(2025, 3, 6), " for Mar 6"},
        {DateTime::local(2025, 3, 6, 23, 59), " for Mar 6"},
        {DateTime::local(2025, 2, 25), " for Feb 25"},
        {DateTime::local(2024, 3, 7), " for Mar 7, 2024"},
        {DateTime::local(2025, 3, 7), " for Today"},
        {DateTime::local(2025, 3, 7, 8), " for Today"},
        {DateTime::local(2025, 3, 7, 23, 59), " for Today"},
        {DateTime::local(2025, 3, 8), " for Tomorrow"},
        {DateTime::local(2025, 3, 10), " for Monday"},
        {DateTime::local(2025, 3, 20), " for Mar 20"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(forDayLabel(c.value), c.label) << c.label;
}

TEST_F(DateLabelsTest, RelativeTimeLongCountsMinutesHoursThenCalendarDays)
{
    const DateTime now = DateTime::local(2025, 3, 7, 14, 30);
    // Units are cut down to whole numbers: 119 seconds is 1 minute and 59:59 is 59 minutes. Future
    // times read as just now while under 6 whole minutes, then as a date. Midnight today is 14 and
    // a half hours back and still counts in hours, but 23:59 the evening before, one minute
    // earlier, is already yesterday.
    const LabelCase cases[] = {
        {now.add(-30s), "just now"},
        {now, "just now"},
        {now.add(5min), "just now"},
        {now.add(5min + 59s), "just now"},
        {now.add(6min), "Mar 7"},
        {now.add(10min), "Mar 7"},
        {now.add(-1min), "1 minute ago"},
        {now.add(-119s), "1 minute ago"},
        {now.add(-12min), "12 minutes ago"},
        {now.add(-59min - 59s), "59 minutes ago"},
        {now.add(-60min), "1 hour ago"},
        {now.add(-5h), "5 hours ago"},
        {DateTime::local(2025, 3, 7), "14 hours ago"},
        {now.add(-2min).toUtc(), "2 minutes ago"},
        {DateTime::local(2025, 3, 6, 23, 59), "yesterday"},
        {DateTime::local(2025, 3, 6, 0, 1), "yesterday"},
        {DateTime::local(2025, 3, 5, 12), "2 days ago"},
        {DateTime::local(2025, 3, 1), "6 days ago"},
        {DateTime::local(2025, 2, 28, 23), "Feb 28"},
        {DateTime::local(2025, 3, 8, 9), "Mar 8"},
        {DateTime::local(2024, 3, 7), "Mar 7, 2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeTimeLong(c.value), c.label) << c.value.toString().toStdString();
}

TEST_F(DateLabelsTest, RelativeTimeShortAbbreviatesAndSwitchesToDaysAtTheCalendarBoundary)
{
    const DateTime now = DateTime::local(2025, 3, 7, 14, 30);
    // Here even a time two hours ahead reads as just now, where the long form gives a date. Days
    // are counted by the calendar: 23:00 on the 5th is 39 and a half hours back but 2 days, and
    // 23:00 on 28 February is under seven full days back but 7 by date, so it shows as a date.
    const LabelCase cases[] = {
        {now.add(-59s), "just now"},
        {now.add(2h), "just now"},
        {now.add(-60s), "1m ago"},
        {now.add(-45min), "45m ago"},
        {now.add(-59min - 59s), "59m ago"},
        {now.add(-61min), "1h ago"},
        {now.add(-3h).toUtc(), "3h ago"},
        {now.add(-14h - 29min), "14h ago"},
        {now.add(-26h), "1d ago"},
        {DateTime::local(2025, 3, 5, 23), "2d ago"},
        {DateTime::local(2025, 3, 1), "6d ago"},
        {DateTime::local(2025, 2, 28, 23), "Feb 28"},
        {DateTime::local(2024, 12, 25), "Dec 25, 2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeTimeShort(c.value), c.label) << c.value.toString().toStdString();
}

TEST_F(DateLabelsTest, RelativeTimesFollowCalendarDaysAcrossMidnight)
{
    setNow(DateTime::local(2025, 3, 7, 0, 10));
    struct Case {
        DateTime value;
        const char *longLabel;
        const char *shortLabel;
    };
    // Just after midnight the two forms part ways. The long one says yesterday as soon as the date
    // differs, while the short one keeps minutes below an hour, so 23:50 is 20m ago. Past an hour
    // it goes by the date too: 19:00 is only 5 hours 10 minutes back, yet gives 1d ago.
    const Case cases[] = {
        {DateTime::local(2025, 3, 6, 23, 50), "yesterday", "20m ago"},
        {DateTime::local(2025, 3, 6, 23, 50).toUtc(), "yesterday", "20m ago"},
        {DateTime::local(2025, 3, 6, 19), "yesterday", "1d ago"},
        {DateTime::local(2025, 3, 7, 0, 9, 30), "just now", "just now"},
        {DateTime::local(2025, 3, 5, 23, 59), "2 days ago", "2d ago"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(relativeTimeLong(c.value), c.longLabel);
        EXPECT_EQ(relativeTimeShort(c.value), c.shortLabel);
    }
}

TEST_F(DateLabelsTest, ElapsedTimeStaysTrueWhenTheUserZoneDiffersFromTheDevice)
{
    useUserZone("America/New_York");
    const DateTime now = DateTime::local(2025, 3, 7, 14, 30);
    // The clock stands at 22:30Z, which is 14:30 on the device and 17:30 in New York. Subtracting
    // one zone's wall clock from the other's would put the age three hours out, so elapsed time
    // has to come from the instants.
    EXPECT_EQ(relativeTimeShort(now.add(-90s).toUtc()), "1m ago");
    EXPECT_EQ(relativeTimeShort(now.add(-2h).toUtc()), "2h ago");
    // The day is still read in the user's zone: 14:30 in New York is today.
    EXPECT_EQ(relativeTimeLong(now.add(-3h).toUtc()), "3 hours ago");
}
