// The calendar layout's columns: which day each task and event stands on, in the strip or on the
// grid, its start and length on the grid, and the lanes of overlapping items.
#include "features/tasks/today/calendar_range.h"

#include "tests/features/tasks/today/today_fixtures.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Without a length the duration stays unset, and the grid is then expected to use 30 minutes. The
// due date is built in local time, so the start minute matches the given hour and minute in any
// time zone.
TaskRef timedTask(const char *id, QDate day, int hour, int minute, std::optional<qint64> length = std::nullopt)
{
    Task task = fixtureTask(QString::fromLatin1(id), QString::fromLatin1(id), std::nullopt);
    task.dueDate = DateTime::local(day.year(), day.month(), day.day(), hour, minute);
    task.hasDueTime = true;
    task.extras.edit().durationMinutes = length;
    return std::make_shared<const Task>(std::move(task));
}

TaskRef allDayTask(const char *id, QDate day)
{
    return std::make_shared<const Task>(fixtureTask(QString::fromLatin1(id), QString::fromLatin1(id), day));
}

// A timed event sets start.dateTime, an all-day one start.date. Without an end time, e.end itself
// stays unset instead of holding an empty value, which is the case the "open" event covers.
GoogleCalendarEvent event(const char *id, std::optional<QString> start, std::optional<QString> end,
                          std::optional<QString> allDay = std::nullopt)
{
    GoogleCalendarEvent e;
    e.id = QString::fromLatin1(id);
    e.summary = QString::fromLatin1(id);
    e.start = GoogleEventDateTime{};
    e.start->dateTime = start;
    e.start->date = allDay;
    if (end) {
        e.end = GoogleEventDateTime{};
        e.end->dateTime = end;
    }
    return e;
}

// "id@start+length/lane" for the grid, "id" for the strip.
QString describe(const CalendarDayColumn &column)
{
    QStringList out;
    for (const CalendarItem &item : column.allDay)
        out << item.id;
    // Start is in minutes from midnight, so 9:30 prints as 570. The ids must not contain place
    // markers such as %2, since the chained arg calls would fill those in too.
    for (const CalendarItem &item : column.timed)
        out << QStringLiteral("%1@%2+%3/%4").arg(item.id).arg(item.startMinute).arg(item.lengthMinutes).arg(item.lane);
    return out.join(u' ');
}

TEST(CalendarColumns, ItemsStandOnTheirDayInTheStripOrOnTheGridByStartAndLength)
{
    const QDate day(2024, 3, 6);
    // The input is deliberately not in start order, while the grid is expected sorted by start.
    // "late" begins at 23:45, minute 1425, and its 60 minutes are cut to the 15 left before
    // midnight at 1440. "before" and "after" fall outside the two days and must appear in neither
    // column.
    const std::vector<TaskRef> tasks = {
        timedTask("standup", day, 9, 30, 90), allDayTask("bread", day), timedTask("late", day, 23, 45, 60),
        timedTask("lunch", day, 12, 0), timedTask("next", day.addDays(1), 8, 0), allDayTask("before", day.addDays(-1)),
        allDayTask("after", day.addDays(2))};
    const std::map<QDate, std::vector<GoogleCalendarEvent>> events = {
        {day,
         {event("review", QStringLiteral("2024-03-06T10:00:00"), QStringLiteral("2024-03-06T11:00:00")),
          event("holiday", std::nullopt, std::nullopt, QStringLiteral("2024-03-06")),
          event("open", QStringLiteral("2024-03-06T16:00:00"), std::nullopt)}}};

    const auto columns = buildCalendarColumns(tasks, events, day, 2);
    // Stops the test here on a wrong size, since the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].day, day);
    // The review overlaps the stand-up and takes the second lane; lunch finds the first free again.
    EXPECT_EQ(describe(columns[0]),
              QStringLiteral("bread holiday standup@570+90/0 review@600+60/1 lunch@720+30/0 open@960+30/0 late@1425+15/0"));
    // The stand-up runs from 570 to 660 and the review starts at 600, so two lanes are needed. The
    // count belongs to the whole day, even though the later items use only the first lane.
    EXPECT_EQ(columns[0].laneCount, 2);
    EXPECT_EQ(describe(columns[1]), QStringLiteral("next@480+30/0"));
    EXPECT_EQ(columns[1].laneCount, 1);
}

TEST(CalendarColumns, AnEmptyRangeStillHasItsDays)
{
    // Seven days from 30 December end on 5 January, so the columns must also carry on across the
    // month and year boundary.
    const auto columns = buildCalendarColumns({}, {}, QDate(2024, 12, 30), 7);
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns.back().day, QDate(2025, 1, 5));
    EXPECT_TRUE(columns.back().timed.empty() && columns.back().allDay.empty());
}

} // namespace
} // namespace quellory::testing
