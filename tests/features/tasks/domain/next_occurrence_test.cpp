// Where a repeating task moves when an occurrence is completed on the device: each kind of rule,
// the relative rules that count from the completion, and the ends of a series.

#include "features/tasks/domain/next_occurrence.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// A repeating all-day task due on that day (its UTC midnight, as the service keeps a day).
Task repeating(RecurrenceFrequency frequency, QDate due, qint64 interval = 1)
{
    // Only the fields every rule needs are set; the tests add weekdays, month fields, a schedule
    // type or an end.
    Task task;
    task.id = QStringLiteral("t1");
    task.isRecurring = true;
    task.repeat.edit().recurrenceFrequency = frequency;
    task.repeat.edit().recurrenceInterval = interval;
    task.dueDate = DateTime::utc(due.year(), due.month(), due.day());
    return task;
}

// Reduces the next due time to its calendar day, or to nothing when the series has ended.
std::optional<QDate> nextDay(const Task &task, const DateTime &completedAt)
{
    const std::optional<DateTime> next = nextOccurrenceDue(task, completedAt);
    if (!next)
        return std::nullopt;
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value. A
    // local time here could shift the date read on the next line.
    EXPECT_TRUE(next->isUtc()) << "a day stays a day";
    return next->toQDateTime().toUTC().date();
}

TEST(NextOccurrenceTest, EachRuleMovesTheDayOn)
{
    // Wednesday 2026-04-15; completed that Friday.
    const QDate wednesday(2026, 4, 15);
    // Two days after the due day, which separates rules that count from the due date from those
    // that count from the completion.
    const DateTime friday = DateTime::utc(2026, 4, 17, 9);
    Task mondaysAndFridays = repeating(RecurrenceFrequency::weekly, wednesday);
    // Weekdays count from Monday as 0, so these are Friday and Monday, deliberately out of order.
    // After Wednesday the 15th the nearest is Friday the 17th.
    mondaysAndFridays.repeat.edit().recurrenceWeekdays = QList<qint64>{4, 0};
    Task fortnightlyMondays = repeating(RecurrenceFrequency::weekly, wednesday, 2);
    // The week of the 15th begins on Monday the 13th; two weeks on is the 27th, so Monday the 20th
    // is passed over.
    fortnightlyMondays.repeat.edit().recurrenceWeekdays = QList<qint64>{0};
    Task the31st = repeating(RecurrenceFrequency::monthly, QDate(2026, 1, 31));
    // Steps once from 31 January to 28 February, although the completion is in April: a fixed rule
    // does not skip ahead to the completion date.
    the31st.repeat.edit().recurrenceMonthDay = 31;
    Task lastFriday = repeating(RecurrenceFrequency::monthly, wednesday);
    // Minus one selects the last such weekday of the month. May 2026 has Fridays on the 1st, 8th,
    // 15th, 22nd and 29th.
    lastFriday.repeat.edit().recurrenceMonthWeek = -1;
    lastFriday.repeat.edit().recurrenceWeekdays = QList<qint64>{4};
    Task secondTuesday = repeating(RecurrenceFrequency::monthly, wednesday);
    secondTuesday.repeat.edit().recurrenceMonthWeek = 2;
    secondTuesday.repeat.edit().recurrenceWeekdays = QList<qint64>{1};
    Task threeDaysAfterDone = repeating(RecurrenceFrequency::daily, wednesday, 3);
    // Counts from the completion: 17 + 3 gives the 20th, where a fixed rule would give 15 + 3, the
    // 18th.
    threeDaysAfterDone.repeat.edit().recurrenceScheduleType = RecurrenceScheduleType::relative;
    const struct {
        const char *name;
        Task task;
        QDate expected;
    } cases[] = {
        {"every other day", repeating(RecurrenceFrequency::daily, wednesday, 2), QDate(2026, 4, 17)},
        {"every week", repeating(RecurrenceFrequency::weekly, wednesday), QDate(2026, 4, 22)},
        {"the next listed weekday", mondaysAndFridays, QDate(2026, 4, 17)},
        {"a listed weekday two weeks on", fortnightlyMondays, QDate(2026, 4, 27)},
        {"a day of the month cut to February", the31st, QDate(2026, 2, 28)},
        {"the last Friday of next month", lastFriday, QDate(2026, 5, 29)},
        {"the second Tuesday of next month", secondTuesday, QDate(2026, 5, 12)},
        {"every year", repeating(RecurrenceFrequency::yearly, wednesday), QDate(2027, 4, 15)},
        {"three days after it was done", threeDaysAfterDone, QDate(2026, 4, 20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextDay(c.task, friday), c.expected);
    }
}

TEST(NextOccurrenceTest, ATimedTaskKeepsItsTimeOfDay)
{
    Task standup = repeating(RecurrenceFrequency::daily, QDate(2026, 4, 15));
    // Replaces the UTC midnight with a local time, so the result is checked directly and not
    // through nextDay, which expects UTC and drops the time.
    standup.dueDate = DateTime::local(2026, 4, 15, 9, 30);
    standup.hasDueTime = true;
    const std::optional<DateTime> next = nextOccurrenceDue(standup, DateTime::local(2026, 4, 15, 10));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->toQDateTime().toLocalTime(), QDateTime(QDate(2026, 4, 16), QTime(9, 30)));
}

TEST(NextOccurrenceTest, TheSeriesEndsWithItsLastOccurrence)
{
    const DateTime done = DateTime::utc(2026, 4, 15, 12);
    Task counted = repeating(RecurrenceFrequency::daily, QDate(2026, 4, 15));
    // One completed and one skipped occurrence both use up the count, so the current one is the
    // third of three and nothing follows.
    counted.repeat.edit().recurrenceEndCount = 3;
    counted.repeat.edit().recurrenceCompletedCount = 1;
    counted.repeat.edit().recurrenceSkippedCount = 1;
    Task dated = repeating(RecurrenceFrequency::weekly, QDate(2026, 4, 15));
    // The next weekly date would be the 22nd, one day past this end.
    dated.repeat.edit().recurrenceEndDate = DateTime::utc(2026, 4, 21);
    Task plain = repeating(RecurrenceFrequency::daily, QDate(2026, 4, 15));
    // The frequency stays set, so the flag alone has to stop the repeat.
    plain.isRecurring = false;
    EXPECT_EQ(nextDay(counted, done), std::nullopt) << "the third of three";
    EXPECT_EQ(nextDay(dated, done), std::nullopt) << "past the end date";
    EXPECT_EQ(nextDay(plain, done), std::nullopt) << "a task that does not repeat";
    // The end date is inclusive: moved to the 22nd, it allows that occurrence.
    dated.repeat.edit().recurrenceEndDate = DateTime::utc(2026, 4, 22);
    EXPECT_EQ(nextDay(dated, done), QDate(2026, 4, 22)) << "on the end date itself";
}

} // namespace
} // namespace quellory
