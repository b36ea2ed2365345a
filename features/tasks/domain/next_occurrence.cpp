/*
 * Works out when a recurring task falls due again after a completion. The entry point checks the
 * end count, picks the day to count from, lets the frequency's helper choose the next day, then
 * puts the old time of day back and checks the end date. The helpers work on bare dates, so time
 * zones matter only where instants are turned into days and back.
 */
#include "features/tasks/domain/next_occurrence.h"

#include <QDateTime>

#include <algorithm>

namespace quellory {

namespace {

// A day of the week counted from Monday as 0, as the rule's weekdays are.
int mondayBased(const QDate &day)
{
    return day.dayOfWeek() - 1;
}

// Walks forward day by day, accepting a listed weekday only in weeks that are a multiple of the
// interval from the starting Monday-based week. With interval 2 and Monday and Friday listed, a
// Wednesday gives that week's Friday, and that Friday gives the Monday ten days on. The interval
// must be at least 1, which nextDay ensures.
QDate nextListedWeekday(const QDate &from, QList<qint64> days, int interval)
{
    std::sort(days.begin(), days.end());
    const QDate firstWeek = from.addDays(-mondayBased(from));
    // This reach covers the whole of the next eligible week from any starting weekday.
    for (int ahead = 1; ahead <= 7 * (interval + 1); ++ahead) {
        const QDate day = from.addDays(ahead);
        const qint64 weeksOn = firstWeek.daysTo(day.addDays(-mondayBased(day))) / 7;
        if (weeksOn % interval == 0 && std::binary_search(days.begin(), days.end(), qint64(mondayBased(day))))
            return day;
    }
    return from.addDays(7 * interval);
}

// The `week`-th `weekday` of the month that holds `inMonth` (-1: the last); a fifth one that the
// month lacks is its last.
QDate weekdayInMonth(const QDate &inMonth, int week, int weekday)
{
    QList<QDate> matching;
    for (QDate day(inMonth.year(), inMonth.month(), 1); day.month() == inMonth.month(); day = day.addDays(1))
        if (mondayBased(day) == weekday)
            matching.append(day);
    if (week < 0)
        return matching.last();
    // Week 5 in a month with four matches takes index 3, the last; week 0 counts as the first.
    return matching[std::min(qsizetype(std::max(week, 1)), matching.size()) - 1];
}

QDate nextMonthDay(const Task &task, const QDate &from, int interval)
{
    const QDate month = QDate(from.year(), from.month(), 1).addMonths(interval);
    const QList<qint64> days = task.repeat->recurrenceWeekdays.value_or(QList<qint64>());
    if (task.repeat->recurrenceMonthWeek && !days.isEmpty())
        return weekdayInMonth(month, int(*task.repeat->recurrenceMonthWeek), int(days.front()));
    const int day = int(task.repeat->recurrenceMonthDay.value_or(from.day()));
    // Clamping keeps the date valid: day 31 becomes 30 in April.
    return QDate(month.year(), month.month(), std::clamp(day, 1, month.daysInMonth()));
}

QDate nextDay(const Task &task, const QDate &from, bool relative)
{
    const int interval = int(std::max<qint64>(1, task.repeat->recurrenceInterval.value_or(1)));
    switch (*task.repeat->recurrenceFrequency) {
    case RecurrenceFrequency::daily:
        return from.addDays(interval);
    case RecurrenceFrequency::weekly:
        if (relative || !task.repeat->recurrenceWeekdays || task.repeat->recurrenceWeekdays->isEmpty())
            return from.addDays(7 * interval);
        return nextListedWeekday(from, *task.repeat->recurrenceWeekdays, interval);
    case RecurrenceFrequency::monthly:
        return relative ? from.addMonths(interval) : nextMonthDay(task, from, interval);
    case RecurrenceFrequency::yearly:
        return from.addYears(interval);
    }
    return from;
}

// A day without a time is kept on its UTC calendar day, a timed one on the device's clock.
QDateTime onItsClock(const DateTime &value, bool timed)
{
    const QDateTime instant = value.toQDateTime();
    return timed ? instant.toLocalTime() : instant.toUTC();
}

} // namespace

std::optional<DateTime> nextOccurrenceDue(const Task &task, const DateTime &completedAt)
{
    if (!task.isRecurring || !task.repeat->recurrenceFrequency)
        return std::nullopt;
    // The 1 counts the occurrence being finished now: with an end count of 3 and two already
    // completed or skipped, this one is the last.
    const qint64 occurrences =
        task.repeat->recurrenceCompletedCount + task.repeat->recurrenceSkippedCount + 1;
    if (task.repeat->recurrenceEndCount && occurrences >= *task.repeat->recurrenceEndCount)
        return std::nullopt;
    const bool relative = task.repeat->recurrenceScheduleType == RecurrenceScheduleType::relative;
    const QDateTime due = onItsClock(task.dueDate.value_or(completedAt), task.hasDueTime);
    // A relative rule counts from the completion day, others from the due day, so finishing late
    // does not shift them.
    const QDate from = relative ? onItsClock(completedAt, task.hasDueTime).date() : due.date();
    const QDateTime next(nextDay(task, from, relative), due.time(), due.timeSpec());
    // The end day is inclusive: an occurrence falling on it is still returned.
    if (task.repeat->recurrenceEndDate &&
        next.date() > onItsClock(*task.repeat->recurrenceEndDate, false).date())
        return std::nullopt;
    return DateTime::fromQDateTime(next);
}

} // namespace quellory
