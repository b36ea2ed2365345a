// The calendar's period and view: moving between periods, the header title, the current-period test
// and the keyboard vocabulary.

#include "features/calendar/screen/calendar_view_state.h"

#include "core/time/date_labels.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Keeps the rule the states here follow: the anchor is the first of the month that holds the first
// shown day. Tests that compare whole states rely on it.
CalendarViewState timeline(QDate first, int days)
{
    return CalendarViewState{QDate(first.year(), first.month(), 1), first, CalendarViewMode::timeline, days};
}

TEST(CalendarViewStateTest, TheFirstStateIsTheMonthOfTodayWithThreeDaysRemembered)
{
    // The anchor is cut to the first of the month, while the selected day stays the 18th. The day
    // count is stored even though the month view doesn't use it.
    const CalendarViewState state = initialCalendarState(QDate(2026, 3, 18));
    EXPECT_EQ(state, (CalendarViewState{QDate(2026, 3, 1), QDate(2026, 3, 18), CalendarViewMode::month, 3}));
    EXPECT_EQ(calendarPeriodTitle(state), QStringLiteral("March 2026"));
    EXPECT_TRUE(isCurrentPeriod(state, QDate(2026, 3, 18)));
}

TEST(CalendarViewStateTest, PeriodsMoveByTheShownSpanInCalendarDays)
{
    struct Case {
        const char *name;
        CalendarViewState from;
        int direction;
        QDate selected;
        QDate anchor;
        QString title;
    };
    // Anchored in January with 20 January selected, so one step back has to change the year as
    // well as the month.
    const CalendarViewState march{QDate(2026, 1, 1), QDate(2026, 1, 20), CalendarViewMode::month, 3};
    // A timeline moves its selected day by the day count and the anchor follows: 30 March plus 5
    // is 4 April, anchored at 1 April. Month and year views move only the anchor, so 20 January
    // stays selected while December 2025 is shown. Days are calendar dates, so a 23-hour day in
    // spring still counts as one.
    const Case cases[] = {
        {"five days from 30 March", timeline(QDate(2026, 3, 30), 5), 1, QDate(2026, 4, 4), QDate(2026, 4, 1),
         QStringLiteral("Apr 4 - 8")},
        {"one day over the spring change", timeline(QDate(2026, 3, 28), 1), 1, QDate(2026, 3, 29),
         QDate(2026, 3, 1), QStringLiteral("Sunday, March 29")},
        {"back one day into another month", timeline(QDate(2026, 4, 1), 1), -1, QDate(2026, 3, 31),
         QDate(2026, 3, 1), QStringLiteral("Tuesday, March 31")},
        {"month back over the year", march, -1, QDate(2026, 1, 20), QDate(2025, 12, 1), QStringLiteral("December 2025")},
        {"year forward keeps the month", CalendarViewState{QDate(2026, 5, 1), QDate(2026, 5, 2), CalendarViewMode::year, 3},
         1, QDate(2026, 5, 2), QDate(2027, 5, 1), QStringLiteral("2027")},
    };
    for (const Case &c : cases) {
        const CalendarViewState moved = movePeriod(c.from, c.direction);
        EXPECT_EQ(moved.selectedDay, c.selected) << c.name;
        EXPECT_EQ(moved.anchorMonth, c.anchor) << c.name;
        EXPECT_EQ(moved.viewMode, c.from.viewMode) << c.name;
        EXPECT_EQ(moved.dayCount, c.from.dayCount) << c.name;
        EXPECT_EQ(calendarPeriodTitle(moved), c.title) << c.name;
    }
}

TEST(CalendarViewStateTest, RangeTitlesNameTheSecondMonthOnlyWhenItDiffers)
{
    // The last day is the first plus the count minus one: the 3rd with seven days ends on the 9th.
    EXPECT_EQ(calendarPeriodTitle(timeline(QDate(2026, 3, 3), 7)), QStringLiteral("Mar 3 - 9"));
    EXPECT_EQ(calendarPeriodTitle(timeline(QDate(2026, 3, 30), 4)), QStringLiteral("Mar 30 - Apr 2"));
    // A range over New Year names both months but no year.
    EXPECT_EQ(calendarPeriodTitle(timeline(QDate(2025, 12, 30), 3)), QStringLiteral("Dec 30 - Jan 1"));
}

TEST(CalendarViewStateTest, ViewChoicesAndDayCountsFollowTheMenuRules)
{
    const CalendarViewState month{QDate(2026, 3, 1), QDate(2026, 3, 5), CalendarViewMode::month, 5};
    // The day view is not kept as a mode of its own, so code that needs to know the view must ask
    // calendarViewOf, which tells a day from several days by the count.
    const CalendarViewState day = withViewMode(month, CalendarViewMode::day);
    EXPECT_EQ(day.viewMode, CalendarViewMode::timeline) << "the day view is stored as a one-day timeline";
    EXPECT_EQ(day.dayCount, 1);
    EXPECT_EQ(calendarViewOf(day), internal::CalendarView::day);
    // A count of 1 would show the day view again, so it is raised to 3. A larger count such as 5
    // is kept from the month view.
    EXPECT_EQ(withMultiDay(day).dayCount, 3);
    EXPECT_EQ(withMultiDay(month).dayCount, 5);
    EXPECT_EQ(calendarViewOf(withMultiDay(month)), internal::CalendarView::multiDay);
    // The count is held between 1 and 14, so 0 becomes 1 and 20 becomes 14. The selected day is
    // left alone.
    EXPECT_EQ(withDayCount(month, 0).dayCount, 1);
    EXPECT_EQ(withDayCount(month, 20).dayCount, 14);
    EXPECT_EQ(withDayCount(month, 20).selectedDay, month.selectedDay);
    // Opening a day moves the selection and the anchor together, into April here, and sets the
    // count to 1.
    const CalendarViewState opened = withOpenDay(month, QDate(2026, 4, 9));
    EXPECT_EQ(opened, (CalendarViewState{QDate(2026, 4, 1), QDate(2026, 4, 9), CalendarViewMode::timeline, 1}));
    // Opening a month moves only the anchor. The selected day stays in April 2026 and the count
    // stays 1, so both are still there on a return to the timeline.
    const CalendarViewState other = withOpenMonth(opened, 2025, 7);
    EXPECT_EQ(other, (CalendarViewState{QDate(2025, 7, 1), QDate(2026, 4, 9), CalendarViewMode::month, 1}));
}

TEST(CalendarViewStateTest, TheCurrentPeriodContainsTodayUpToTheEndOfTheRange)
{
    // Three days from the 10th cover the 10th to the 12th, so the days just outside, the 9th and
    // the 13th, are not current.
    const CalendarViewState range = timeline(QDate(2026, 3, 10), 3);
    EXPECT_FALSE(isCurrentPeriod(range, QDate(2026, 3, 9)));
    EXPECT_TRUE(isCurrentPeriod(range, QDate(2026, 3, 10)));
    EXPECT_TRUE(isCurrentPeriod(range, QDate(2026, 3, 12)));
    EXPECT_FALSE(isCurrentPeriod(range, QDate(2026, 3, 13)));
    // The year view is judged by its anchor: today is the selected day, yet the shown year is
    // 2025. Going to today must therefore move the anchor too, and it keeps the view.
    const CalendarViewState year{QDate(2025, 3, 1), QDate(2026, 3, 10), CalendarViewMode::year, 3};
    EXPECT_FALSE(isCurrentPeriod(year, QDate(2026, 3, 10)));
    EXPECT_EQ(goToToday(year, QDate(2026, 3, 10)).anchorMonth, QDate(2026, 3, 1));
    EXPECT_EQ(goToToday(year, QDate(2026, 3, 10)).viewMode, CalendarViewMode::year);
}

TEST(CalendarViewStateTest, EveryShortcutKeyHasItsMemberAndOtherKeysNone)
{
    const std::pair<int, CalendarShortcut> keys[] = {
        {Qt::Key_Left, CalendarShortcut::previousPeriod}, {Qt::Key_Right, CalendarShortcut::nextPeriod},
        {Qt::Key_T, CalendarShortcut::today},             {Qt::Key_D, CalendarShortcut::dayView},
        {Qt::Key_W, CalendarShortcut::multiDayView},      {Qt::Key_M, CalendarShortcut::monthView},
        {Qt::Key_Y, CalendarShortcut::yearView},
    };
    for (const auto &[key, shortcut] : keys)
        EXPECT_EQ(calendarShortcutFor(key), shortcut) << key;
    // Keys outside the table give an empty optional, so the caller can tell that there is nothing
    // to do. This includes the up arrow, although left and right are used.
    EXPECT_EQ(calendarShortcutFor(Qt::Key_X), std::nullopt);
    EXPECT_EQ(calendarShortcutFor(Qt::Key_Up), std::nullopt);
}

TEST(CalendarViewStateTest, ALateUtcEveningIsTheUsersOwnDate)
{
    // Must be in place before the conversions below, which read the device's zone.
    const DeviceTimeZoneOverride zone("America/New_York");
    // New York is five hours behind UTC in early March, so 2:30 on the 6th is 21:30 on the 5th.
    // The next line is the opposite case: 23:59 local is already the 7th in UTC but must stay the
    // 6th.
    EXPECT_EQ(localDateOnly(DateTime::utc(2026, 3, 6, 2, 30)), QDate(2026, 3, 5));
    EXPECT_EQ(localDateOnly(DateTime::local(2026, 3, 6, 23, 59)), QDate(2026, 3, 6));
    EXPECT_EQ(formatWeekdayMonthDay(QDate(2026, 3, 5)), QStringLiteral("Thursday, March 5"));
}

} // namespace
} // namespace quellory
