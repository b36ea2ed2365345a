// The month grid's days and marks, the year cards' cells and shading, and a series' next occurrences.

#include "features/calendar/screen/calendar_grids.h"
#include "features/calendar/screen/calendar_screen_model.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(CalendarGridsTest, TheMonthGridStartsOnTheMondayOnOrBeforeTheFirst)
{
    // The anchor is first taken back to the first of its month and then to a Monday. 15 March 2026
    // goes to Sunday 1 March and from there to 23 February.
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2026, 6, 1), QDate(2026, 6, 1)},   // a Monday
        {QDate(2026, 2, 1), QDate(2026, 1, 26)},  // a Sunday: six days earlier
        {QDate(2026, 3, 15), QDate(2026, 2, 23)}, // any day of the month
    };
    for (const auto &[anchor, start] : cases) {
        const std::vector<QDate> days = monthGridDays(anchor);
        // The grid has six whole weeks whatever the month's length, so the last day is 41 days
        // after the first.
        ASSERT_EQ(days.size(), 42u);
        EXPECT_EQ(days.front(), start);
        EXPECT_EQ(days.back(), start.addDays(41));
    }
}

TEST(CalendarGridsTest, DayMarksShowTheHighestPrioritiesAndRoomForEvents)
{
    using enum TaskPriority;
    const QList<TaskPriority> four{high, none, low, medium};
    // Tasks are sorted from high to none before the list is cut, so input order doesn't matter. A
    // second argument of 2 leaves two marks, and 0 leaves three.
    EXPECT_EQ(dayMarkerPriorities(four, 2), (QList<TaskPriority>{high, medium}));
    EXPECT_EQ(dayMarkerPriorities(four, 0), (QList<TaskPriority>{high, medium, low}));
    // Equal priorities are not merged: one low and four none give low and two none, which fills
    // the three places.
    EXPECT_EQ(dayMarkerPriorities({none, none, none, none, low}, 0), (QList<TaskPriority>{low, none, none}));
    EXPECT_TRUE(dayMarkerPriorities({}, 3).isEmpty());
}

TEST(CalendarGridsTest, SpokenSummariesCountWithSingularAndPlural)
{
    const QDate day(2026, 3, 5);
    // A count of zero drops its whole phrase, so the second call below leaves only the date. The
    // plain item count differs here and does say "0 items".
    EXPECT_EQ(monthDaySummary(day, true, 2, 1), QStringLiteral("Thursday, March 5, today, 2 tasks, 1 event"));
    EXPECT_EQ(monthDaySummary(day, false, 0, 0), QStringLiteral("Thursday, March 5"));
    EXPECT_EQ(itemCountText(0), QStringLiteral("0 items"));
    EXPECT_EQ(itemCountText(1), QStringLiteral("1 item"));
    EXPECT_EQ(yearMonthSummary(2026, 3, true, 12, 5),
              QStringLiteral("March 2026, this month, 12 tasks completed, 5 scheduled"));
    EXPECT_EQ(yearMonthSummary(2026, 3, false, 1, 0), QStringLiteral("March 2026, 1 task completed"));
    EXPECT_EQ(yearMonthSummary(2025, 7, false, 0, 0), QStringLiteral("July 2025"));
}

TEST(CalendarGridsTest, MonthCardsPadToWholeWeeks)
{
    // 30 days starting on a Monday need five weeks, so five empty cells follow the last day and
    // the size is 35.
    const auto june = yearMonthDays(2026, 6); // starts on a Monday
    EXPECT_EQ(june.front(), QDate(2026, 6, 1));
    EXPECT_EQ(june.size(), 35u);
    const auto february = yearMonthDays(2026, 2); // starts on a Sunday
    // Cells outside the month are empty optionals, not days of the neighbouring month. February
    // starts on a Sunday, so six of them come first and the 1st sits at index 6.
    EXPECT_EQ(std::count(february.begin(), february.begin() + 7, std::nullopt), 6);
    EXPECT_EQ(february[6], QDate(2026, 2, 1));
    EXPECT_EQ(february.size() % 7, 0u);
}

TEST(CalendarGridsTest, ShadingStepsScaleWithTheYearsAverage)
{
    struct Case {
        int count;
        double average;
        int step;
    };
    // The counts sit on both sides of each limit. With an average of 2, step 2 covers 3 and 4,
    // step 3 covers 5 to 7, and step 4 starts at 8. With an average of 10, a count of 8 is only
    // step 2 and step 4 starts at 15.
    const Case completed[] = {{0, 2, 0}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3}, {7, 2, 3}, {8, 2, 4},
                              {4, 10, 1}, {5, 10, 2}, {8, 10, 2}, {9, 10, 3}, {14, 10, 3}, {15, 10, 4}};
    for (const Case &c : completed)
        EXPECT_EQ(completedStep(c.count, c.average), c.step) << c.count << " at " << c.average;
    // Scheduled counts take no average: their limits are fixed, two counts to a step, and
    // everything tested from 5 up stays at step 3.
    const std::pair<int, int> scheduled[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {40, 3}};
    for (const auto &[count, step] : scheduled)
        EXPECT_EQ(scheduledStep(count), step) << count;
    // The limit itself is included: a value equal to it makes days tappable, and one just below
    // does not.
    EXPECT_TRUE(yearDaysTappable(28, 28));
    EXPECT_FALSE(yearDaysTappable(27.9, 28));
}

// Builds the keys with the same function as the heatmap, so both sides agree on the text of a day.
// A day listed twice would keep its last count, because each entry is assigned and not added.
std::map<QString, qint64> countsOf(std::initializer_list<std::pair<QDate, qint64>> days)
{
    std::map<QString, qint64> counts;
    for (const auto &[day, count] : days)
        counts[heatmapDayKey(day)] = count;
    return counts;
}

TEST(CalendarGridsTest, TheYearHeatmapTakesTheServicesCountsAndItsStreaksEndToday)
{
    struct Case {
        const char *name;
        std::map<QString, qint64> counts;
        QDate today;
        qint64 total;
        int current;
        int longest;
    };
    // Streaks follow days that have an entry, not the size of the count. In the first case 7 March
    // has none, so the 5th and 6th give a longest run of 2 and the 8th alone a current run of 1.
    // In the second, the 8th and 9th don't count as current because the 10th has no entry, and the
    // longest run is 1 to 3 January.
    const Case cases[] = {
        {"a run up to today",
         countsOf({{QDate(2024, 3, 5), 2}, {QDate(2024, 3, 6), 1}, {QDate(2024, 3, 8), 4}}),
         QDate(2024, 3, 8), 7, 1, 2},
        {"nothing yet today ends the streak",
         countsOf({{QDate(2026, 1, 1), 1},
                   {QDate(2026, 1, 2), 1},
                   {QDate(2026, 1, 3), 1},
                   {QDate(2026, 3, 8), 1},
                   {QDate(2026, 3, 9), 2}}),
         QDate(2026, 3, 10), 6, 0, 3},
        {"a day reported with 0 still counts", countsOf({{QDate(2026, 3, 9), 0}, {QDate(2026, 3, 10), 3}}),
         QDate(2026, 3, 10), 3, 2, 2},
        {"no counts", {}, QDate(2026, 3, 10), 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const YearHeatmap heatmap = yearHeatmapOf(c.counts, {}, c.today.year(), c.today);
        EXPECT_EQ(heatmap.totalCompleted, c.total);
        EXPECT_EQ(heatmap.currentStreak, c.current);
        EXPECT_EQ(heatmap.longestStreak, c.longest);
        // The counts are passed through unchanged, including an entry of 0, which must not be
        // dropped because it keeps a streak alive.
        EXPECT_EQ(heatmap.completed, c.counts);
    }
    EXPECT_EQ(heatmapDayKey(QDate(2024, 3, 7)), QStringLiteral("2024-03-07"));
}

TEST(CalendarGridsTest, TheYearHeatmapSchedulesOpenDueTasksOfItsYearAndAveragesOverElapsedDays)
{
    // The completion time is what marks a task as completed. Its value doesn't matter here, so the
    // due date is reused.
    const auto taskDue = [](DateTime due, bool completed) {
        auto task = std::make_shared<Task>();
        task->dueDate = due;
        if (completed)
            task->completedAt = due;
        return std::shared_ptr<const Task>(task);
    };
    const std::vector<std::shared_ptr<const Task>> tasks{
        taskDue(DateTime::utc(2026, 3, 12), false), // a date-only task: the UTC midnight of its day
        taskDue(DateTime::utc(2026, 3, 12), false), taskDue(DateTime::utc(2026, 3, 13), true),
        taskDue(DateTime::utc(2027, 1, 2), false), std::make_shared<const Task>()};
    const std::map<QString, qint64> counts = countsOf({{QDate(2026, 1, 5), 6}});
    // The key depends on reading the due date in UTC: midnight UTC on 12 March is still the 11th
    // in zones west of Greenwich. The two tasks of that day are added up under one key.
    const YearHeatmap heatmap = yearHeatmapOf(counts, tasks, 2026, QDate(2026, 3, 10));
    EXPECT_EQ(heatmap.scheduled, (std::map<QString, qint64>{{QStringLiteral("2026-03-12"), 2}}))
        << "neither a completed task, one without a due date nor one due another year";
    // Today counts as elapsed: 31 days of January, 28 of February and 10 of March make 69.
    EXPECT_DOUBLE_EQ(heatmap.averagePerDay, 6.0 / 69);
    // No day of 2027 has elapsed, so the average is 0 and not a division by zero.
    EXPECT_DOUBLE_EQ(yearHeatmapOf(counts, {}, 2027, QDate(2026, 3, 10)).averagePerDay, 0.0)
        << "a year to come";
    // 732 over 366 days is exactly 2, which a fixed 365 would miss.
    EXPECT_DOUBLE_EQ(
        yearHeatmapOf(countsOf({{QDate(2024, 2, 29), 732}}), {}, 2024, QDate(2026, 3, 10)).averagePerDay, 2.0)
        << "a past leap year has 366 days";
    EXPECT_DOUBLE_EQ(
        yearHeatmapOf(countsOf({{QDate(2026, 1, 1), 3}}), {}, 2026, QDate(2026, 1, 1)).averagePerDay, 3.0)
        << "1 January is one day elapsed";
}

// An empty series makes a single event. With an empty start the event keeps its default start,
// which stands for an unknown time.
GoogleCalendarEvent occurrence(const QString &id, std::optional<QString> series, std::optional<DateTime> start)
{
    GoogleCalendarEvent event;
    event.id = id;
    event.recurringEventId = std::move(series);
    if (start)
        event.start = GoogleEventDateTime{std::nullopt, start->toIso8601String(), std::nullopt};
    return event;
}

// Keeps the order of the events, so comparing the ids also checks sorting.
std::vector<QString> idsOf(const std::vector<GoogleCalendarEvent> &events)
{
    std::vector<QString> ids;
    for (const auto &event : events)
        ids.push_back(event.id);
    return ids;
}

TEST(CalendarGridsTest, NextOccurrencesDropStartedOnesAndStopAtTheLimit)
{
    const DateTime now = DateTime::utc(2026, 3, 5, 9, 0);
    std::vector<GoogleCalendarEvent> window;
    // Filled from the 8th down to the 3rd, so the window is not in time order and the result has
    // to be sorted by start.
    for (int day = 8; day >= 3; --day)
        window.push_back(occurrence(QStringLiteral("d") + QString::number(day), QStringLiteral("daily"),
                                    DateTime::utc(2026, 3, day, 9, 0)));
    window.push_back(occurrence(QStringLiteral("d9"), QStringLiteral("daily"), DateTime::utc(2026, 3, 9, 9, 0)));
    window.push_back(occurrence(QStringLiteral("d10"), QStringLiteral("daily"), DateTime::utc(2026, 3, 10, 9, 0)));
    window.push_back(occurrence(QStringLiteral("d11"), QStringLiteral("daily"), DateTime::utc(2026, 3, 11, 9, 0)));
    // Starts within the wanted range but belongs to another series, so only the series id can keep
    // it out.
    window.push_back(occurrence(QStringLiteral("other"), QStringLiteral("weekly"), DateTime::utc(2026, 3, 6, 9, 0)));
    window.push_back(occurrence(QStringLiteral("unknown"), QStringLiteral("daily"), std::nullopt));
    const GoogleCalendarEvent event = occurrence(QStringLiteral("d5"), QStringLiteral("daily"), now);
    // The 3rd and 4th have started, which leaves seven occurrences from the 5th to the 11th. The
    // limit is six, so d11 is cut.
    EXPECT_EQ(idsOf(nextOccurrences(event, window, now)),
              (std::vector<QString>{"d5", "d6", "d7", "d8", "d9", "d10"}))
        << "one starting exactly now stays";
    // One minute later d5 has started too, and d11 moves into the free sixth place.
    EXPECT_EQ(idsOf(nextOccurrences(event, window, now.add(std::chrono::minutes(1)))),
              (std::vector<QString>{"d6", "d7", "d8", "d9", "d10", "d11"}));
    // Without a series id the event can still be found in the window as its own only occurrence,
    // until it has started.
    const GoogleCalendarEvent single = occurrence(QStringLiteral("one"), std::nullopt, now);
    EXPECT_EQ(idsOf(nextOccurrences(single, {single}, now)), (std::vector<QString>{"one"}));
    EXPECT_TRUE(nextOccurrences(single, {single}, now.add(std::chrono::minutes(1))).empty());
    EXPECT_EQ(occurrenceText(occurrence(QStringLiteral("x"), std::nullopt, std::nullopt)),
              QStringLiteral("(unknown time)"));
    // Only the date is set, so the text shows the day without a time.
    GoogleCalendarEvent allDay;
    allDay.start = GoogleEventDateTime{QStringLiteral("2026-03-05"), std::nullopt, std::nullopt};
    EXPECT_EQ(occurrenceText(allDay), QStringLiteral("Mar 5, 2026"));
}

} // namespace
} // namespace quellory
