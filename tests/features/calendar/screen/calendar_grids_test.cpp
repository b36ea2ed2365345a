// The month grid's days and marks, the year cards' cells and shading, and a series' next occurrences.

#include "features/calendar/screen/calendar_grids.h"
#include "features/calendar/screen/calendar_screen_model.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(CalendarGridsTest, TheMonthGridStartsOnTheMondayOnOrBeforeTheFirst)
{
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2026, 6, 1), QDate(2026, 6, 1)},   // a Monday
        {QDate(2026, 2, 1), QDate(2026, 1, 26)},  // a Sunday: six days earlier
        {QDate(2026, 3, 15), QDate(2026, 2, 23)}, // any day of the month
    };
    for (const auto &[anchor, start] : cases) {
        const std::vector<QDate> days = monthGridDays(anchor);
        ASSERT_EQ(days.size(), 42u);
        EXPECT_EQ(days.front(), start);
        EXPECT_EQ(days.back(), start.addDays(41));
    }
}

TEST(CalendarGridsTest, DayMarksShowTheHighestPrioritiesAndRoomForEvents)
{
    using enum TaskPriority;
    const QList<TaskPriority> four{high, none, low, medium};
    EXPECT_EQ(dayMarkerPriorities(four, 2), (QList<TaskPriority>{high, medium}));
    EXPECT_EQ(dayMarkerPriorities(four, 0), (QList<TaskPriority>{high, medium, low}));
    EXPECT_EQ(dayMarkerPriorities({none, none, none, none, low}, 0), (QList<TaskPriority>{low, none, none}));
    EXPECT_TRUE(dayMarkerPriorities({}, 3).isEmpty());
}

TEST(CalendarGridsTest, SpokenSummariesCountWithSingularAndPlural)
{
    const QDate day(2026, 3, 5);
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
    const auto june = yearMonthDays(2026, 6); // starts on a Monday
    EXPECT_EQ(june.front(), QDate(2026, 6, 1));
    EXPECT_EQ(june.size(), 35u);
    const auto february = yearMonthDays(2026, 2); // starts on a Sunday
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
    const Case completed[] = {{0, 2, 0}, {2, 2, 1}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3}, {7, 2, 3}, {8, 2, 4},
                              {4, 10, 1}, {5, 10, 2}, {8, 10, 2}, {9, 10, 3}, {14, 10, 3}, {15, 10, 4}};
    for (const Case &c : completed)
        EXPECT_EQ(completedStep(c.count, c.average), c.step) << c.count << " at " << c.average;
    const std::pair<int, int> scheduled[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {40, 3}};
    for (const auto &[count, step] : scheduled)
        EXPECT_EQ(scheduledStep(count), step) << count;
    EXPECT_TRUE(yearDaysTappable(28, 28));
    EXPECT_FALSE(yearDaysTappable(27.9, 28));
}

TEST(CalendarGridsTest, TheYearHeatmapCountsDaysAndStreaks)
{
    const QDate today(2026, 3, 10);
    std::vector<std::shared_ptr<const Task>> tasks;
    const auto completedOn = [&](QDate day) {
        auto task = std::make_shared<Task>();
        task->id = QString::number(tasks.size());
        task->completedAt = DateTime::local(day.year(), day.month(), day.day(), 12).toUtc();
        tasks.push_back(task);
    };
    for (const QDate day : {QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 3), QDate(2026, 3, 8),
                            QDate(2026, 3, 9), QDate(2026, 3, 9), QDate(2025, 12, 31)})
        completedOn(day);
    auto due = std::make_shared<Task>();
    due->dueDate = DateTime::utc(2026, 3, 12); // a date-only task: the UTC midnight of its day
    tasks.push_back(due);
    const YearHeatmap heatmap = yearHeatmapOf(tasks, 2026, today);
    EXPECT_EQ(heatmap.totalCompleted, 6);
    EXPECT_EQ(heatmap.completed.at(QStringLiteral("2026-03-09")), 2);
    EXPECT_EQ(heatmap.scheduled.at(QStringLiteral("2026-03-12")), 1);
    EXPECT_EQ(heatmap.longestStreak, 3);
    EXPECT_EQ(heatmap.currentStreak, 0) << "a streak that ended yesterday is over until today has a completion";
    EXPECT_DOUBLE_EQ(heatmap.averagePerDay, 6.0 / 69);
}

GoogleCalendarEvent occurrence(const QString &id, std::optional<QString> series, std::optional<DateTime> start)
{
    GoogleCalendarEvent event;
    event.id = id;
    event.recurringEventId = std::move(series);
    if (start)
        event.start = GoogleEventDateTime{std::nullopt, start->toIso8601String(), std::nullopt};
    return event;
}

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
    for (int day = 8; day >= 3; --day)
        window.push_back(occurrence(QStringLiteral("d") + QString::number(day), QStringLiteral("daily"),
                                    DateTime::utc(2026, 3, day, 9, 0)));
    window.push_back(occurrence(QStringLiteral("d9"), QStringLiteral("daily"), DateTime::utc(2026, 3, 9, 9, 0)));
    window.push_back(occurrence(QStringLiteral("d10"), QStringLiteral("daily"), DateTime::utc(2026, 3, 10, 9, 0)));
    window.push_back(occurrence(QStringLiteral("d11"), QStringLiteral("daily"), DateTime::utc(2026, 3, 11, 9, 0)));
    window.push_back(occurrence(QStringLiteral("other"), QStringLiteral("weekly"), DateTime::utc(2026, 3, 6, 9, 0)));
    window.push_back(occurrence(QStringLiteral("unknown"), QStringLiteral("daily"), std::nullopt));
    const GoogleCalendarEvent event = occurrence(QStringLiteral("d5"), QStringLiteral("daily"), now);
    EXPECT_EQ(idsOf(nextOccurrences(event, window, now)),
              (std::vector<QString>{"d5", "d6", "d7", "d8", "d9", "d10"}))
        << "one starting exactly now stays";
    EXPECT_EQ(idsOf(nextOccurrences(event, window, now.add(std::chrono::minutes(1)))),
              (std::vector<QString>{"d6", "d7", "d8", "d9", "d10", "d11"}));
    const GoogleCalendarEvent single = occurrence(QStringLiteral("one"), std::nullopt, now);
    EXPECT_EQ(idsOf(nextOccurrences(single, {single}, now)), (std::vector<QString>{"one"}));
    EXPECT_TRUE(nextOccurrences(single, {single}, now.add(std::chrono::minutes(1))).empty());
    EXPECT_EQ(occurrenceText(occurrence(QStringLiteral("x"), std::nullopt, std::nullopt)),
              QStringLiteral("(unknown time)"));
    GoogleCalendarEvent allDay;
    allDay.start = GoogleEventDateTime{QStringLiteral("2026-03-05"), std::nullopt, std::nullopt};
    EXPECT_EQ(occurrenceText(allDay), QStringLiteral("Mar 5, 2026"));
}

} // namespace
} // namespace quellory
