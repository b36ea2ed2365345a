#pragma once

// Where the timeline draws things: the hour height of a range, the part of an item inside one day
// column, the side-by-side columns of overlapping items, the placement of a day's events, task
// blocks and task markers, and the arithmetic of resizing and dropping in 15-minute steps. Minutes
// of a day are wall-clock minutes of the user's zone (0..1440), so a daylight-saving day keeps a grid
// of 24 equal hours.

#include "core/model/habits_goals_calendar.h"
#include "core/model/tasks_notes.h"
#include "core/time/date_time.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kMarkerMinutes = 15;
inline constexpr double kMarkerHeight = 28;
inline constexpr double kMinBlockHeight = 20;

// 60 px per hour for one day, 48 for two to seven, 40 for more.
int timelineHourHeight(int dayCount);
bool timelineIsCompact(int dayCount);
// The hour the grid first scrolls to: the hour before now when today is shown, else 7.
int timelineScrollHour(bool todayShown, int currentHour);

struct TimelineSegment {
    int startMinute = 0;
    int endMinute = 0;
    bool continuesAfter = false;
    friend bool operator==(const TimelineSegment &, const TimelineSegment &) = default;
};

// Wall-clock minutes from the start of `day` to `value`'s own date and time fields (negative before
// the day, above 1440 after it).
qint64 wallMinutesFrom(QDate day, const DateTime &value);
// The part of [start, end) inside `day` (both wall-clock values), or none when it is shorter than a
// minute there.
std::optional<TimelineSegment> clipToDay(QDate day, const DateTime &end, const DateTime &start);

struct OverlapItem {
    int start = 0;
    int length = 0;
};
struct OverlapSlot {
    int column = 0;
    int count = 1;
    friend bool operator==(const OverlapSlot &, const OverlapSlot &) = default;
};
// One slot per item, in the items' order: overlapping items form a cluster whose items take the
// first free column greedily (longer first at equal starts); every item of a cluster gets its count.
std::vector<OverlapSlot> layoutOverlapColumns(const std::vector<OverlapItem> &items);

// 60 minutes for an all-day event or one missing an end; else end - start when positive, else 60.
int eventDurationMinutes(const GoogleCalendarEvent &event);
// The event's start and end as wall-clock values of the user's zone; an event without an end lasts
// 30 minutes. None without a start.
struct WallSpan {
    DateTime start;
    DateTime end;
};
std::optional<WallSpan> eventWallSpan(const GoogleCalendarEvent &event);
// The task's due time as a wall-clock value of the user's zone; none without a due time.
std::optional<DateTime> taskWallStart(const Task &task);

enum class TimelineItemKind { event, taskBlock, taskMarker };

struct TimelineItem {
    TimelineItemKind kind = TimelineItemKind::event;
    // "event-" + the unique event key, "block-" or "marker-" + the task id.
    QString key;
    // The event key (with "#k" for the k-th repetition in the column) or the task id.
    QString itemKey;
    int index = 0; // into the column's events or tasks
    TimelineSegment segment;
    int startOffset = 0; // minutes from the day's start to the item's true start (a marker's minute)
    OverlapSlot slot;
    // Whether the bottom edge may be dragged.
    bool resizable = false;
    // Whether the item may be dragged to another time.
    bool draggable = false;
};

struct TimelineGeometry {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const TimelineGeometry &, const TimelineGeometry &) = default;
};
TimelineGeometry timelineItemGeometry(const TimelineItem &item, double columnWidth, double hourHeight);
// How far above the pointer the item's true start lies: (start offset - segment start) / 60 x H for
// blocks, the distance from the marker's top to its minute for markers.
double timelineGrabOffset(const TimelineItem &item, double hourHeight);

using TimelineTasks = std::vector<std::shared_ptr<const Task>>;
// The placed items of one day column: its timed events (all-day ones are skipped), then the task
// blocks (tasks with a duration of at least a minute), then the markers (timed tasks without one).
// `canMoveEvent` says whether an event may be dragged (and so resized).
std::vector<TimelineItem> layoutTimelineDay(QDate day, const std::vector<GoogleCalendarEvent> &events,
                                            const TimelineTasks &tasks,
                                            bool (*canMoveEvent)(const GoogleCalendarEvent &));
// The columns of `count` days from `first` at once: each event's span is worked out once, however
// many columns it crosses. `tasksByDay[d]` holds the timed tasks of day d; an item's index points
// into `events` or into its day's tasks.
std::vector<std::vector<TimelineItem>> layoutTimelineDays(QDate first, int count,
                                                          const std::vector<GoogleCalendarEvent> &events,
                                                          const std::vector<TimelineTasks> &tasksByDay,
                                                          bool (*canMoveEvent)(const GoogleCalendarEvent &));

// ---- Resizing and dropping

// The multiple of 15 nearest to the minutes, halves away from zero.
int snapToQuarterHour(double minutes);

struct ResizeLimits {
    int maximum = kMinutesPerDay;
    int minimum = 15;
};
// The end may move down to the day's midnight and up to 15 minutes after the visible top; an item
// begun on an earlier day counts from its true start.
ResizeLimits resizeLimitsFor(int startOffset, int segmentStart);
// The length a resize dragged by `deltaPixels` shows.
int resizePreviewMinutes(int startingLength, double deltaPixels, double hourHeight, ResizeLimits limits);

// The start minute of a drop at `y` in a column: from the item's own start minute in 15-minute steps
// (keeping its minutes past the quarter hour) or, without one, snapped to a quarter hour; clamped so
// the start stays inside the day.
int dropMinuteAt(std::optional<int> ownStartMinute, double y, double hourHeight);
// The current start minute of a dragged item: none for an all-day or unstarted event or an untimed task.
std::optional<int> eventStartMinute(const GoogleCalendarEvent &event);
std::optional<int> taskStartMinute(const Task &task);

} // namespace quellory
