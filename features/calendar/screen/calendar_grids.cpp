/*
 * Works out what the month and year grids show: the dates of their cells, day markers, step
 * numbers for busy days, summary texts and the next occurrences of a repeating event. Both grids
 * start their weeks on Monday and consist of whole weeks. The functions keep no state between
 * calls, and the texts share one helper for singular and plural.
 */
#include "features/calendar/screen/calendar_grids.h"

#include "core/time/date_labels.h"
#include "features/calendar/calendar_events.h"
#include "features/calendar/screen/calendar_view_state.h"
#include "features/tasks/public/calendar_day_providers.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

// Smaller ranks sort first, and whatever is not high, medium or low goes last.
int priorityRank(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return 0;
    case TaskPriority::medium:
        return 1;
    case TaskPriority::low:
        return 2;
    default:
        return 3;
    }
}

QString counted(int count, const QString &noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

// Six weeks fit every month: a 31-day month starting on a Sunday needs 6 leading days plus 31,
// which is 37 cells and more than five weeks hold. If the 1st is a Thursday (day 4), the grid
// starts 3 days earlier, on Monday.
std::vector<QDate> monthGridDays(QDate anchorMonth)
{
    const QDate first(anchorMonth.year(), anchorMonth.month(), 1);
    const QDate start = first.addDays(1 - first.dayOfWeek());
    std::vector<QDate> days;
    days.reserve(42);
    for (int i = 0; i < 42; ++i)
        days.push_back(start.addDays(i));
    return days;
}

QList<TaskPriority> dayMarkerPriorities(QList<TaskPriority> priorities, int eventCount)
{
    std::stable_sort(priorities.begin(), priorities.end(),
                     [](TaskPriority a, TaskPriority b) { return priorityRank(a) < priorityRank(b); });
    // With events on the day one place fewer goes to tasks: low, high, medium becomes high, medium
    // when there is an event. Shorter lists are returned whole.
    return priorities.mid(0, eventCount > 0 ? 2 : 3);
}

QString monthDaySummary(QDate day, bool isToday, int taskCount, int eventCount)
{
    QStringList parts{formatWeekdayMonthDay(day)};
    if (isToday)
        parts.append(QStringLiteral("today"));
    if (taskCount > 0)
        parts.append(counted(taskCount, QStringLiteral("task")));
    if (eventCount > 0)
        parts.append(counted(eventCount, QStringLiteral("event")));
    return parts.join(QStringLiteral(", "));
}

QString itemCountText(int count)
{
    return counted(count, QStringLiteral("item"));
}

std::vector<std::optional<QDate>> yearMonthDays(int year, int month)
{
    const QDate first(year, month, 1);
    // Empty cells push the 1st under its weekday. A 30-day month starting on a Wednesday gets 2 in
    // front, making 32, and the loop at the end adds 3 more to reach 35.
    std::vector<std::optional<QDate>> cells(std::size_t((first.dayOfWeek() - 1) % 7));
    for (int day = 1; day <= first.daysInMonth(); ++day)
        cells.emplace_back(QDate(year, month, day));
    while (cells.size() % 7 != 0)
        cells.emplace_back(std::nullopt);
    return cells;
}

int completedStep(int completed, double averagePerDay)
{
    if (completed <= 0)
        return 0;
    // Up to an average of 5 a day the upper bounds of steps 1 to 3 are 2, 4 and 7; above that they
    // grow with the average. At 10 a day the scale is 2 and the bounds are 4, 8 and 14, so 8
    // completed tasks give step 2.
    const double scale = averagePerDay > 5 ? averagePerDay / 5 : 1;
    if (completed <= std::ceil(2 * scale))
        return 1;
    if (completed <= std::ceil(4 * scale))
        return 2;
    return completed <= std::ceil(7 * scale) ? 3 : 4;
}

int scheduledStep(int scheduled)
{
    if (scheduled <= 0)
        return 0;
    if (scheduled <= 2)
        return 1;
    return scheduled <= 4 ? 2 : 3;
}

QString yearMonthSummary(int year, int month, bool isCurrentMonth, int completed, int scheduled)
{
    QStringList parts{monthName(month) + QLatin1Char(' ') + QString::number(year)};
    if (isCurrentMonth)
        parts.append(QStringLiteral("this month"));
    if (completed > 0)
        parts.append(counted(completed, QStringLiteral("task")) + QStringLiteral(" completed"));
    if (scheduled > 0)
        parts.append(QString::number(scheduled) + QStringLiteral(" scheduled"));
    return parts.join(QStringLiteral(", "));
}

bool yearDaysTappable(double cellSide, double controlHeight)
{
    return cellSide >= controlHeight;
}

// An event that is not an instance of a series is its own series, so the key is always usable for
// comparison.
QString seriesKeyOf(const GoogleCalendarEvent &event)
{
    return event.recurringEventId.value_or(event.id);
}

std::vector<GoogleCalendarEvent> nextOccurrences(const GoogleCalendarEvent &event,
                                                 const std::vector<GoogleCalendarEvent> &events, const DateTime &now,
                                                 int limit)
{
    const QString series = seriesKeyOf(event);
    // The pointers refer into the caller's vector, and events are copied only once chosen.
    std::vector<std::pair<std::optional<DateTime>, const GoogleCalendarEvent *>> found;
    for (const GoogleCalendarEvent &candidate : events) {
        if (candidate.id == series || candidate.recurringEventId == series)
            found.emplace_back(eventStartOf(candidate), &candidate);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        // Events without a readable start go after all others and count as equal among themselves,
        // which keeps the ordering consistent for the sort.
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return a.first->isBefore(*b.first);
    });
    std::vector<GoogleCalendarEvent> result;
    for (const auto &[start, candidate] : found) {
        if (int(result.size()) == limit)
            break;
        // Occurrences that have already begun are left out. Those without a readable start are let
        // through, but being last they only fill places that dated ones leave free.
        if (!start || !start->isBefore(now))
            result.push_back(*candidate);
    }
    return result;
}

QString occurrenceText(const GoogleCalendarEvent &event)
{
    const std::optional<DateTime> start = eventStartOf(event);
    // nextOccurrences can return events without a readable start, so this text does get shown for
    // them.
    if (!start)
        return QStringLiteral("(unknown time)");
    const DateTime local = start->toLocal();
    if (isAllDayEvent(event))
        return formatMonthDayYear(local);
    return formatMonthDayYear(local) + QStringLiteral(" · ") + formatUserLocalClockTime(*start);
}

} // namespace quellory
