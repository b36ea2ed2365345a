/*
 * Turns tasks and events into day columns, then packs each column's timed items into lanes. A task
 * or event is first reduced to a CalendarItem, and its length decides where it goes: zero means
 * the all-day strip, anything above means the grid. Lanes are given out last, because they depend
 * on a column being complete and in start order.
 */
#include "features/tasks/today/calendar_range.h"

#include "features/tasks/public/calendar_day_providers.h"
#include "core/items/lists/task_days.h"

#include <algorithm>

namespace quellory {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

int minuteOfDay(const DateTime &local)
{
    return local.hour() * 60 + local.minute();
}

// The item's length, cut at the end of its day, at least one minute.
int lengthWithinDay(int startMinute, qint64 lengthMinutes)
{
    // A start at 23:50 is minute 1430, so a 30-minute item is cut to 10. The start is at most
    // 1439, so the upper bound stays at least 1, as std::clamp requires.
    return int(std::clamp<qint64>(lengthMinutes, 1, kMinutesPerDay - startMinute));
}

CalendarItem taskItem(const Task &task)
{
    CalendarItem item{CalendarItem::Kind::task, task.id, task.title, 0, 0, 0};
    // Without a due time the length stays 0, which sends the task to the all-day strip.
    if (task.hasDueTime && task.dueDate) {
        item.startMinute = minuteOfDay(task.dueDate->toLocal());
        item.lengthMinutes = lengthWithinDay(
            item.startMinute, task.extras->durationMinutes.value_or(kCalendarDefaultLengthMinutes));
    }
    return item;
}

CalendarItem eventItem(const GoogleCalendarEvent &event)
{
    CalendarItem item{CalendarItem::Kind::event, event.id, eventTitle(event), 0, 0, 0};
    const std::optional<DateTime> start = eventStartTime(event);
    if (isAllDayEvent(event) || !start)
        return item;
    item.startMinute = minuteOfDay(start->toLocal());
    // The end is read the way the start is.
    GoogleCalendarEvent ending = event;
    ending.start = event.end;
    const std::optional<DateTime> end = eventStartTime(ending);
    // An end that is missing or not after the start gives the default length. An event from 23:00
    // to 01:00 counts 120 minutes here and is then cut to 60.
    const qint64 length = end && end->compareTo(*start) > 0
                              ? std::chrono::duration_cast<std::chrono::minutes>(*end - *start).count()
                              : kCalendarDefaultLengthMinutes;
    item.lengthMinutes = lengthWithinDay(item.startMinute, length);
    return item;
}

// In start order, each item takes the first lane whose last item has ended by its start.
void assignLanes(CalendarDayColumn &column)
{
    // One entry per lane, the minute its last item ends. With items at 540-600, 540-570 and
    // 570-600, the third finds lane 0 busy until 600 and lane 1 free at 570, so two lanes are
    // enough.
    std::vector<int> laneEnds;
    for (CalendarItem &item : column.timed) {
        const auto free = std::ranges::find_if(laneEnds, [&](int end) { return end <= item.startMinute; });
        // Read before the push_back below, which can invalidate the iterator.
        item.lane = int(free - laneEnds.begin());
        if (free == laneEnds.end())
            laneEnds.push_back(0);
        laneEnds[std::size_t(item.lane)] = item.startMinute + item.lengthMinutes;
    }
    column.laneCount = std::max<int>(1, int(laneEnds.size()));
}

void place(CalendarDayColumn &column, CalendarItem item)
{
    (item.lengthMinutes > 0 ? column.timed : column.allDay).push_back(std::move(item));
}

} // namespace

std::vector<CalendarDayColumn> buildCalendarColumns(const std::vector<TaskRef> &tasks,
                                                    const std::map<QDate, std::vector<GoogleCalendarEvent>> &eventsByDay,
                                                    QDate start, int dayCount)
{
    std::vector<CalendarDayColumn> columns;
    for (int i = 0; i < dayCount; ++i)
        columns.push_back({start.addDays(i), {}, {}});
    const auto columnOf = [&](QDate day) -> CalendarDayColumn * {
        const qint64 offset = start.daysTo(day);
        // The pointer stays good because the vector no longer grows once the loop above has filled
        // it.
        return day.isValid() && offset >= 0 && offset < dayCount ? &columns[std::size_t(offset)] : nullptr;
    };
    for (const TaskRef &task : tasks) {
        if (CalendarDayColumn *column = columnOf(taskDueDay(*task).value_or(QDate())))
            place(*column, taskItem(*task));
    }
    for (const auto &[day, events] : eventsByDay) {
        for (const GoogleCalendarEvent &event : events) {
            // The event's own start day wins; the map's key is used only when it has none.
            if (CalendarDayColumn *column = columnOf(eventStartDay(event).value_or(day)))
                place(*column, eventItem(event));
        }
    }
    for (CalendarDayColumn &column : columns) {
        // Tasks were placed before events, so on equal start and length the stable sort keeps
        // tasks first.
        std::stable_sort(column.timed.begin(), column.timed.end(), [](const CalendarItem &a, const CalendarItem &b) {
            return a.startMinute != b.startMinute ? a.startMinute < b.startMinute : a.lengthMinutes > b.lengthMinutes;
        });
        assignLanes(column);
    }
    return columns;
}

} // namespace quellory
