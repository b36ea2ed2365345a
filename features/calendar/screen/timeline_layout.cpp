/*
 * Places a range of days' timed events and tasks into day columns, and converts between minutes
 * and pixels for drawing, resizing and dropping. Layout clips each event to the days it crosses,
 * adds that day's task blocks and markers, then gives the whole column its overlap slots in one
 * pass. Positions stay in wall-clock minutes until timelineItemGeometry scales an item and its
 * slot to pixels, so a slot must be assigned before geometry is asked for. No state is kept
 * between calls.
 */
#include "features/calendar/screen/timeline_layout.h"

#include "core/time/civil.h"
#include "core/time/timezone_service.h"
#include "features/calendar/calendar_events.h"
#include "features/tasks/public/calendar_day_providers.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quellory {

namespace {

// Starts ascending, longer first at equal starts.
bool placedBefore(const OverlapItem &a, const OverlapItem &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    return a.length > b.length;
}

// The cluster's indices must come in start order, because columnEnds remembers only the end of the
// last item in each column. Items 0-60, 30-90 and 60-120 get columns 0, 1 and 0, with a count of
// 2.
void assignCluster(const std::vector<OverlapItem> &items, const std::vector<std::size_t> &cluster,
                   std::vector<OverlapSlot> &columnSlots)
{
    std::vector<int> columnEnds;
    for (const std::size_t index : cluster) {
        const OverlapItem &item = items[index];
        // An end equal to the start counts as free, so back-to-back items can share a column.
        const auto free = std::find_if(columnEnds.begin(), columnEnds.end(), [&](int end) { return end <= item.start; });
        if (free == columnEnds.end()) {
            columnSlots[index].column = int(columnEnds.size());
            columnEnds.push_back(item.start + item.length);
        } else {
            columnSlots[index].column = int(free - columnEnds.begin());
            *free = item.start + item.length;
        }
    }
    // The number of columns is known only once the whole cluster is placed, hence a second pass.
    for (const std::size_t index : cluster)
        columnSlots[index].count = int(columnEnds.size());
}

// Clamps in 64 bits before narrowing, so a value many days away cannot overflow the int.
int clampMinute(qint64 minutes, int low, int high)
{
    return int(std::clamp<qint64>(minutes, low, high));
}

} // namespace

int timelineHourHeight(int dayCount)
{
    if (dayCount <= 1)
        return 60;
    return dayCount <= 7 ? 48 : 40;
}

bool timelineIsCompact(int dayCount)
{
    return dayCount > 3;
}

int timelineScrollHour(bool todayShown, int currentHour)
{
    return todayShown ? std::clamp(currentHour - 1, 0, 23) : 7;
}

qint64 wallMinutesFrom(QDate day, const DateTime &value)
{
    // The value's wall clock in whole minutes since the epoch, less the day's start on that scale.
    constexpr std::int64_t microsecondsPerMinute = 60'000'000;
    // Adding the value's own offset makes its wall clock comparable with a plain count of days, so
    // no zone lookup is needed here.
    const std::int64_t wallMicroseconds =
        value.microsecondsSinceEpoch() + std::int64_t(value.offsetFromUtcSeconds()) * 1'000'000;
    const std::int64_t dayStart = civil::daysFromCivil(day.year(), day.month(), day.day()) * kMinutesPerDay;
    // Floor division keeps times before the epoch in their own minute: 30 seconds before it is
    // minute -1, where truncation would give 0.
    return civil::floorDiv(wallMicroseconds, microsecondsPerMinute) - dayStart;
}

// Takes the end before the start. An item from 23:00 to 01:30 gives 1380-1440 with continuesAfter
// on the first day, and 0-90 without it on the second.
std::optional<TimelineSegment> clipToDay(QDate day, const DateTime &end, const DateTime &start)
{
    const qint64 from = wallMinutesFrom(day, start);
    const qint64 to = wallMinutesFrom(day, end);
    // The end is exclusive, so an item ending exactly at midnight leaves nothing on the next day.
    if (from >= kMinutesPerDay || to <= 0)
        return std::nullopt;
    const int startMinute = clampMinute(from, 0, kMinutesPerDay);
    const int endMinute = clampMinute(to, 0, kMinutesPerDay);
    // Also drops items of zero length and those whose end precedes their start.
    if (startMinute >= endMinute)
        return std::nullopt;
    return TimelineSegment{startMinute, endMinute, to > kMinutesPerDay};
}

std::vector<OverlapSlot> layoutOverlapColumns(const std::vector<OverlapItem> &items)
{
    std::vector<OverlapSlot> columnSlots(items.size());
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices leaves the items in place, so slots can be written back by original
    // position. Stability keeps equal items in input order, and so in the same columns on each
    // layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return placedBefore(items[a], items[b]); });
    // In start order a cluster is a run: an item joins while it starts before the cluster's end.
    std::vector<std::size_t> cluster;
    int clusterEnd = 0;
    for (const std::size_t index : order) {
        const OverlapItem &item = items[index];
        // An item that starts exactly at the cluster's end opens a new cluster and is not narrowed
        // by the earlier one.
        if (!cluster.empty() && item.start >= clusterEnd) {
            assignCluster(items, cluster, columnSlots);
            cluster.clear();
        }
        // The maximum matters when a long item outlasts later ones: after 0-120 and 30-60 the end
        // stays 120, so an item at 90 still joins.
        clusterEnd = cluster.empty() ? item.start + item.length : std::max(clusterEnd, item.start + item.length);
        cluster.push_back(index);
    }
    // The loop closes a cluster only when a later item arrives, so the last one is closed here.
    if (!cluster.empty())
        assignCluster(items, cluster, columnSlots);
    return columnSlots;
}

int eventDurationMinutes(const GoogleCalendarEvent &event)
{
    if (isAllDayEvent(event))
        return 60;
    const std::optional<DateTime> start = eventStartOf(event);
    const std::optional<DateTime> end = eventEndOf(event);
    if (!start || !end || !end->isAfter(*start))
        return 60;
    // Part minutes are dropped: 90 seconds count as 1.
    return int(std::chrono::duration_cast<std::chrono::minutes>(*end - *start).count());
}

std::optional<WallSpan> eventWallSpan(const GoogleCalendarEvent &event)
{
    const std::optional<DateTime> start = eventStartOf(event);
    if (!start)
        return std::nullopt;
    // Both ends are converted to the user's zone because wallMinutesFrom reads each value's own
    // offset.
    const DateTime wallStart = inUserZone(*start);
    const std::optional<DateTime> end = eventEndOf(event);
    return WallSpan{wallStart, end ? inUserZone(*end) : wallStart + std::chrono::minutes(30)};
}

std::optional<DateTime> taskWallStart(const Task &task)
{
    if (!task.dueDate || !task.hasDueTime)
        return std::nullopt;
    return inUserZone(*task.dueDate);
}

// Leaves 2 px free on either side of the column. With a width of 104, column 1 of 2 is 50 wide and
// starts at 52.
TimelineGeometry timelineItemGeometry(const TimelineItem &item, double columnWidth, double hourHeight)
{
    TimelineGeometry geometry;
    const double usable = std::max(columnWidth - 4, 0.0);
    geometry.width = usable / item.slot.count;
    geometry.left = double(item.slot.column) / item.slot.count * usable + 2;
    if (item.kind == TimelineItemKind::taskMarker) {
        // A marker is centred on its minute but held inside the grid: at 60 px per hour its top
        // runs from 0 to 1412.
        const double lowest = std::max(24 * hourHeight - kMarkerHeight, 0.0);
        geometry.top = std::clamp(item.startOffset / 60.0 * hourHeight - kMarkerHeight / 2, 0.0, lowest);
        geometry.height = kMarkerHeight;
        return geometry;
    }
    geometry.top = item.segment.startMinute / 60.0 * hourHeight;
    // Short items keep a readable height: 10 minutes at 48 px per hour would be 8 px and are drawn
    // as 20.
    geometry.height =
        std::max((item.segment.endMinute - item.segment.startMinute) / 60.0 * hourHeight, kMinBlockHeight);
    return geometry;
}

double timelineGrabOffset(const TimelineItem &item, double hourHeight)
{
    // Only the top is used, so the width passed does not matter. At 60 px per hour a marker at
    // minute 60 gives 14, while one at minute 0, held at the grid's top, gives 0.
    if (item.kind == TimelineItemKind::taskMarker)
        return item.startOffset / 60.0 * hourHeight - timelineItemGeometry(item, 0, hourHeight).top;
    // Negative for an item begun on an earlier day, whose true start lies above the column.
    return (item.startOffset - item.segment.startMinute) / 60.0 * hourHeight;
}

namespace {

// A timed event of a column, its span worked out once for every day it covers.
struct ColumnEvent {
    // Position in the events list passed to the layout, not in this column.
    std::size_t index;
    WallSpan span;
    TimelineSegment segment;
};

// The timed events of each of `count` days from `first`, in the events' order.
std::vector<std::vector<ColumnEvent>> columnEventsOf(QDate first, int count,
                                                     const std::vector<GoogleCalendarEvent> &events)
{
    // A negative count yields no columns.
    std::vector<std::vector<ColumnEvent>> columns(std::size_t(std::max(count, 0)));
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (isAllDayEvent(events[i]))
            continue;
        const std::optional<WallSpan> span = eventWallSpan(events[i]);
        if (!span)
            continue;
        const qint64 startDay =
            first.daysTo(QDate(span->start.year(), span->start.month(), span->start.day()));
        // An event begun before the range enters at column 0. With the range starting on Mar 3, an
        // event from Mar 1 22:00 to Mar 4 09:00 fills column 0, takes 0-540 of column 1 and stops
        // at column 2.
        for (qint64 d = std::max<qint64>(startDay, 0); d < count; ++d) {
            const QDate day = first.addDays(d);
            if (wallMinutesFrom(day, span->end) <= 0)
                break;
            if (const std::optional<TimelineSegment> segment = clipToDay(day, span->end, span->start))
                columns[std::size_t(d)].push_back(ColumnEvent{i, *span, *segment});
        }
    }
    return columns;
}

// One column: its events, then the task blocks, then the markers, with their overlap slots.
std::vector<TimelineItem> layoutColumn(QDate day, const std::vector<GoogleCalendarEvent> &events,
                                       const std::vector<ColumnEvent> &columnEvents,
                                       const TimelineTasks &tasks,
                                       bool (*canMoveEvent)(const GoogleCalendarEvent &))
{
    std::vector<TimelineItem> items;
    items.reserve(columnEvents.size() + tasks.size());
    QHash<QString, int> repeats;
    for (const ColumnEvent &placed : columnEvents) {
        const GoogleCalendarEvent &event = events[placed.index];
        const QString key = eventKey(event);
        const int seen = repeats.value(key, 0);
        repeats.insert(key, seen + 1);
        TimelineItem item;
        item.kind = TimelineItemKind::event;
        // Repeats of a key in one column become key, key#1, key#2, so they can be told apart.
        item.itemKey = seen == 0 ? key : key + QLatin1Char('#') + QString::number(seen);
        item.key = QStringLiteral("event-") + item.itemKey;
        item.index = int(placed.index);
        item.segment = placed.segment;
        // Measured from the unclipped start, so it is negative when the event began on an earlier
        // day.
        item.startOffset = int(wallMinutesFrom(day, placed.span.start));
        // Without a callback no event can be dragged or resized.
        item.draggable = canMoveEvent && canMoveEvent(event);
        // Only the piece holding the event's real end has an edge to drag.
        item.resizable = item.draggable && !placed.segment.continuesAfter;
        items.push_back(std::move(item));
    }
    std::vector<TimelineItem> markers;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Entries must not be null.
        const Task &task = *tasks[i];
        const std::optional<DateTime> start = taskWallStart(task);
        if (!start)
            continue;
        const bool open = !task.completedAt;
        TimelineItem item;
        item.itemKey = task.id;
        item.index = int(i);
        item.draggable = open;
        const qint64 duration = task.extras->durationMinutes.value_or(0);
        // A missing, zero or negative duration makes the task a marker.
        if (duration >= 1) {
            const std::optional<TimelineSegment> segment =
                clipToDay(day, *start + std::chrono::minutes(duration), *start);
            if (!segment)
                continue;
            item.kind = TimelineItemKind::taskBlock;
            item.key = QStringLiteral("block-") + task.id;
            item.segment = *segment;
            item.startOffset = int(wallMinutesFrom(day, *start));
            item.resizable = open && !segment->continuesAfter;
            items.push_back(item);
        } else {
            item.kind = TimelineItemKind::taskMarker;
            item.key = QStringLiteral("marker-") + task.id;
            // Unlike a block, a marker is not dropped when its time lies outside the day; it is
            // moved to the nearest minute of it.
            item.startOffset = clampMinute(wallMinutesFrom(day, *start), 0, kMinutesPerDay - 1);
            item.segment = TimelineSegment{item.startOffset, item.startOffset + kMarkerMinutes, false};
            markers.push_back(item);
        }
    }
    // Markers go last, so at equal start and length the stable sort places events and blocks
    // before them.
    items.insert(items.end(), markers.begin(), markers.end());
    std::vector<OverlapItem> overlap;
    overlap.reserve(items.size());
    for (const TimelineItem &item : items) {
        // Overlap is judged in minutes, so the minimum pixel heights play no part in it.
        const int length = item.kind == TimelineItemKind::taskMarker
                               ? kMarkerMinutes
                               : item.segment.endMinute - item.segment.startMinute;
        overlap.push_back(OverlapItem{item.segment.startMinute, length});
    }
    const std::vector<OverlapSlot> columnSlots = layoutOverlapColumns(overlap);
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].slot = columnSlots[i];
    return items;
}

} // namespace

std::vector<std::vector<TimelineItem>> layoutTimelineDays(QDate first, int count,
                                                          const std::vector<GoogleCalendarEvent> &events,
                                                          const std::vector<TimelineTasks> &tasksByDay,
                                                          bool (*canMoveEvent)(const GoogleCalendarEvent &))
{
    const std::vector<std::vector<ColumnEvent>> columns = columnEventsOf(first, count, events);
    std::vector<std::vector<TimelineItem>> laidOut;
    laidOut.reserve(columns.size());
    const TimelineTasks noTasks;
    for (std::size_t d = 0; d < columns.size(); ++d) {
        // Days beyond the end of tasksByDay are laid out with events only.
        const TimelineTasks &tasks = d < tasksByDay.size() ? tasksByDay[d] : noTasks;
        laidOut.push_back(layoutColumn(first.addDays(qint64(d)), events, columns[d], tasks, canMoveEvent));
    }
    return laidOut;
}

std::vector<TimelineItem> layoutTimelineDay(QDate day, const std::vector<GoogleCalendarEvent> &events,
                                            const TimelineTasks &tasks,
                                            bool (*canMoveEvent)(const GoogleCalendarEvent &))
{
    // A count of 1 always yields one column, so front() is valid.
    return std::move(layoutTimelineDays(day, 1, events, {tasks}, canMoveEvent).front());
}

int snapToQuarterHour(double minutes)
{
    return int(std::round(minutes / 15.0)) * 15;
}

ResizeLimits resizeLimitsFor(int startOffset, int segmentStart)
{
    // An item begun at 23:00 the day before has offset -60 and segment start 0, giving a maximum
    // of 1500 and a minimum of 75.
    return ResizeLimits{kMinutesPerDay - startOffset, (segmentStart - startOffset) + 15};
}

int resizePreviewMinutes(int startingLength, double deltaPixels, double hourHeight, ResizeLimits limits)
{
    // The drag is snapped, not the resulting length: 50 minutes dragged by 20 px at 60 px per hour
    // become 65.
    const int preview = startingLength + snapToQuarterHour(deltaPixels / hourHeight * 60.0);
    // An item already shorter than the minimum may keep its length, so starting a drag does not
    // make it jump.
    const int lowest = std::min(limits.minimum, startingLength);
    // The inner maximum keeps the bounds in order, which std::clamp requires.
    return std::clamp(preview, lowest, std::max(lowest, limits.maximum));
}

int dropMinuteAt(std::optional<int> ownStartMinute, double y, double hourHeight)
{
    const double pointed = y / hourHeight * 60.0;
    // The distance moved is snapped: an item at 550 (09:10) dropped at minute 607 lands on 610
    // (10:10).
    const int minute = ownStartMinute ? *ownStartMinute + snapToQuarterHour(pointed - *ownStartMinute)
                                      : snapToQuarterHour(pointed);
    // Both bounds keep the same minutes past the quarter: for 09:10 they are 10 and 1435, so
    // clamping never breaks the 15-minute steps.
    const int past = ownStartMinute ? *ownStartMinute % 15 : 0;
    return std::clamp(minute, past, past + kMinutesPerDay - 15);
}

std::optional<int> eventStartMinute(const GoogleCalendarEvent &event)
{
    if (isAllDayEvent(event))
        return std::nullopt;
    const std::optional<DateTime> start = eventStartOf(event);
    if (!start)
        return std::nullopt;
    const DateTime wall = inUserZone(*start);
    // Read from the clock fields, so it is 0-1439 even when the event began on an earlier day than
    // the column shown.
    return wall.hour() * 60 + wall.minute();
}

std::optional<int> taskStartMinute(const Task &task)
{
    const std::optional<DateTime> start = taskWallStart(task);
    if (!start)
        return std::nullopt;
    return start->hour() * 60 + start->minute();
}

} // namespace quellory
