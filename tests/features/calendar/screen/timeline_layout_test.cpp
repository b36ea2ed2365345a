// Where the timeline places events and tasks: a day's segments, overlapping items side by side, the
// block geometry, and the 15-minute steps of resizing and dropping.

#include "features/calendar/screen/timeline_layout.h"

#include "features/calendar/calendar_events.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Feeds hand-built events and tasks through the timeline's layout functions and compares the
// segments, slots and pixel boxes that come out. The builders turn wall-clock hours into events
// and tasks, layoutTimelineDay turns those into items, and the geometry and grab checks read the
// items again. Resizing and dropping are checked as plain arithmetic on minutes and pixels. The
// pixel checks use an hour height of 60, so one pixel stands for one minute and a top of 720 is
// noon.
const QDate kDay(2026, 3, 5);

// The text depends on the device time zone at the moment of the call, so a test that overrides the
// zone must do so before it builds its events.
QString wallText(int hour, int minute, QDate day = kDay)
{
    return DateTime::local(day.year(), day.month(), day.day(), hour, minute).toIso8601String();
}

// The fixed account and calendar ids show up in the item keys, as in "event-a|c|e1". canEdit is
// set because movable reads it.
GoogleCalendarEvent timedEvent(const QString &id, const QString &start, const QString &end)
{
    GoogleCalendarEvent event;
    event.id = id;
    event.accountId = QStringLiteral("a");
    event.calendarId = QStringLiteral("c");
    event.canEdit = true;
    event.start = GoogleEventDateTime{std::nullopt, start, std::nullopt};
    event.end = GoogleEventDateTime{std::nullopt, end, std::nullopt};
    return event;
}

GoogleCalendarEvent at(const QString &id, int fromHour, int fromMinute, int toHour, int toMinute)
{
    return timedEvent(id, wallText(fromHour, fromMinute), wallText(toHour, toMinute));
}

// The due time is given as local wall time and stored in UTC. The duration decides the kind of
// item: 45 minutes gives a block, while no duration or a duration of 0 gives a marker.
std::shared_ptr<const Task> timedTask(const QString &id, int hour, int minute, std::optional<qint64> duration)
{
    auto task = std::make_shared<Task>();
    task->id = id;
    task->dueDate = DateTime::local(kDay.year(), kDay.month(), kDay.day(), hour, minute).toUtc();
    task->hasDueTime = true;
    task->extras.edit().durationMinutes = duration;
    return task;
}

bool movable(const GoogleCalendarEvent &event)
{
    return event.canEdit;
}

TEST(TimelineLayoutTest, HourHeightAndCompactnessFollowTheDayCount)
{
    // The height drops between 7 and 8 days, and compactness starts between 3 and 4, so the two
    // limits are independent of each other.
    const std::tuple<int, int, bool> cases[] = {{1, 60, false}, {3, 48, false}, {4, 48, true},
                                                {7, 48, true},  {8, 40, true},  {14, 40, true}};
    for (const auto &[days, height, compact] : cases) {
        EXPECT_EQ(timelineHourHeight(days), height) << days;
        EXPECT_EQ(timelineIsCompact(days), compact) << days;
    }
    // With true the scroll starts one hour before the given hour but not below 0; with false it is
    // 7 whatever the hour.
    EXPECT_EQ(timelineScrollHour(true, 0), 0);
    EXPECT_EQ(timelineScrollHour(true, 15), 14);
    EXPECT_EQ(timelineScrollHour(false, 15), 7);
}

TEST(TimelineLayoutTest, OverlapsShareTheWidthInGreedyColumns)
{
    struct Case {
        const char *name;
        std::vector<OverlapItem> items;
        std::vector<OverlapSlot> expected;
    };
    // Items are start and length in minutes, slots are column and column count. In the chain,
    // 540-600 and 630-660 don't meet, so the third item reuses column 0, yet the three share the
    // count 2 because 570-660 links them. Slots come back in the order of the input, not of the
    // start times.
    const Case cases[] = {
        {"empty", {}, {}},
        {"a chain of three in two columns",
         {{540, 60}, {570, 90}, {630, 30}},
         {{0, 2}, {1, 2}, {0, 2}}},
        {"touching items do not overlap", {{540, 60}, {600, 60}}, {{0, 1}, {0, 1}}},
        {"the longer first at the same start", {{540, 30}, {540, 90}}, {{1, 2}, {0, 2}}},
        {"two clusters keep their own counts",
         {{60, 60}, {90, 60}, {100, 10}, {600, 30}},
         {{0, 3}, {1, 3}, {2, 3}, {0, 1}}},
        {"given out of order", {{630, 30}, {540, 60}, {570, 90}}, {{0, 2}, {0, 2}, {1, 2}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layoutOverlapColumns(c.items), c.expected) << c.name;
}

TEST(TimelineLayoutTest, ClippingKeepsThePartInsideTheDay)
{
    struct Case {
        const char *name;
        DateTime start;
        DateTime end;
        std::optional<TimelineSegment> segment;
    };
    const auto local = [](int day, int hour, int minute) { return DateTime::local(2026, 3, day, hour, minute); };
    // Segments are minutes of the day, so 23:00 is 1380. The flag tells that the event goes on
    // past midnight; an event that ends exactly at midnight also reaches 1440 but leaves it false.
    const Case cases[] = {
        {"inside", local(5, 9, 0), local(5, 10, 30), TimelineSegment{540, 630, false}},
        {"into the next day", local(5, 23, 0), local(6, 1, 0), TimelineSegment{1380, 1440, true}},
        {"from the day before", local(4, 23, 0), local(5, 1, 0), TimelineSegment{0, 60, false}},
        {"ending at midnight", local(5, 22, 0), local(6, 0, 0), TimelineSegment{1320, 1440, false}},
        {"one minute", local(5, 9, 0), local(5, 9, 0).add(std::chrono::seconds(30)), std::nullopt},
        {"another day", local(6, 9, 0), local(6, 10, 0), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clipToDay(kDay, c.end, c.start), c.segment) << c.name;
}

TEST(TimelineLayoutTest, ADayPlacesEventsBlocksAndMarkersTogether)
{
    const std::vector<GoogleCalendarEvent> events = {at("e1", 9, 5, 9, 30), at("e1", 9, 5, 9, 30),
                                                     at("short", 12, 0, 12, 5), at("empty", 14, 0, 14, 0)};
    // Items come out as events, then blocks, then markers, not by time: "block" is item 3 though
    // it was given second, and the marker at 0:05 is last.
    const TimelineTasks tasks = {timedTask("marker", 9, 0, std::nullopt), timedTask("block", 16, 0, 45),
                                 timedTask("late", 23, 55, 0), timedTask("early", 0, 5, std::nullopt)};
    const std::vector<TimelineItem> items = layoutTimelineDay(kDay, events, tasks, movable);
    ASSERT_EQ(items.size(), 7u) << "the event of no length is not drawn";
    EXPECT_EQ(items[0].key, QStringLiteral("event-a|c|e1"));
    EXPECT_EQ(items[1].key, QStringLiteral("event-a|c|e1#1")) << "a repeated event gets a key of its own";
    EXPECT_EQ(items[3].key, QStringLiteral("block-block"));
    EXPECT_EQ(items[4].key, QStringLiteral("marker-marker"));
    // The marker starts at 9:00, before the two events at 9:05, so it takes column 0 and pushes
    // them to columns 1 and 2.
    EXPECT_EQ(items[4].slot, (OverlapSlot{0, 3})) << "the marker counts as 9:00-9:15 beside the two events";
    const TimelineGeometry shortEvent = timelineItemGeometry(items[2], 404, 60);
    EXPECT_EQ(shortEvent, (TimelineGeometry{2, 720, 400, 20})) << "no block is shorter than 20 px";
    EXPECT_EQ(timelineItemGeometry(items[5], 100, 60).top, 1440 - 28) << "a marker at 23:55 sits 28 px above the end";
    EXPECT_EQ(timelineItemGeometry(items[6], 100, 60).top, 0) << "a marker at 0:05 stays at the top";
    // The grab offset follows the task's time, 5 minutes or 5 px, and not the drawn top, which is
    // 0.
    EXPECT_DOUBLE_EQ(timelineGrabOffset(items[6], 60), 5);
    // Four pixels of the width stay free: (304 - 4) / 3 gives columns of 100, and column 2 begins
    // at 2 + 2 * 100 = 202.
    const TimelineGeometry second = timelineItemGeometry(items[1], 304, 60);
    EXPECT_DOUBLE_EQ(second.left, 202);
    EXPECT_DOUBLE_EQ(second.width, 100);
}

TEST(TimelineLayoutTest, AnEventOverMidnightIsResizableOnlyWhereItEnds)
{
    const std::vector<GoogleCalendarEvent> events = {
        timedEvent("night", wallText(23, 0), wallText(1, 0, kDay.addDays(1)))};
    const std::vector<TimelineItem> first = layoutTimelineDay(kDay, events, {}, movable);
    const std::vector<TimelineItem> second = layoutTimelineDay(kDay.addDays(1), events, {}, movable);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(first[0].resizable);
    EXPECT_TRUE(second[0].resizable);
    // The offset counts from this day's midnight to the event's real start, so 23:00 the evening
    // before is -60. A drag can then move the whole event although its drawn part begins at 0.
    EXPECT_EQ(second[0].startOffset, -60);
    EXPECT_DOUBLE_EQ(timelineGrabOffset(second[0], 60), -60);
    const std::vector<GoogleCalendarEvent> readOnly = {at("ro", 9, 0, 10, 0)};
    // The event itself has canEdit set; the predicate's answer is what makes it fixed.
    EXPECT_FALSE(layoutTimelineDay(kDay, readOnly, {}, [](const GoogleCalendarEvent &) { return false; })[0].resizable);
}

TEST(TimelineLayoutTest, ACompletedTaskIsNeitherDraggedNorResized)
{
    // timedTask hands out a const task, so a copy is made to set the completion.
    auto done = std::make_shared<Task>(*timedTask("done", 9, 0, 30));
    done->completedAt = DateTime::utc(2026, 3, 5, 12);
    const std::vector<TimelineItem> items = layoutTimelineDay(kDay, {}, {done}, movable);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].draggable);
    EXPECT_FALSE(items[0].resizable);
}

TEST(TimelineLayoutTest, DaylightSavingDaysKeepWallClockMinutes)
{
    for (const char *zone : {"UTC", "America/New_York", "Europe/Berlin", "Pacific/Kiritimati", "Asia/Kolkata"}) {
        const DeviceTimeZoneOverride device(zone);
        // These are the days on which New York and Berlin change their clocks in 2026. At 10:00
        // the time passed since midnight may be 9 or 11 hours, yet the segment has to start at
        // 600. The other three zones don't change and serve as a comparison.
        for (const QDate day : {QDate(2026, 3, 8), QDate(2026, 3, 29), QDate(2026, 11, 1), QDate(2026, 10, 25)}) {
            const GoogleCalendarEvent event = timedEvent(QStringLiteral("e"), wallText(10, 0, day), wallText(11, 30, day));
            const std::vector<TimelineItem> items = layoutTimelineDay(day, {event}, {}, movable);
            ASSERT_EQ(items.size(), 1u) << zone << " " << day.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(items[0].segment, (TimelineSegment{600, 690, false})) << zone;
            EXPECT_EQ(items[0].startOffset, 600) << zone;
            EXPECT_TRUE(layoutTimelineDay(day.addDays(1), {event}, {}, movable).empty()) << zone;
        }
    }
}

TEST(TimelineLayoutTest, ResizingSnapsToQuarterHoursWithinTheDay)
{
    struct Case {
        const char *name;
        int startingLength;
        double delta;
        ResizeLimits limits;
        int preview;
    };
    // The first number is the event's real start and the second where its part on this day begins;
    // they differ just for an event begun the day before.
    const ResizeLimits nineOClock = resizeLimitsFor(540, 540);
    // A resize keeps at least 15 minutes on the day, or the starting length if that is shorter. At
    // 22:00 the longest length is 1440 - 1320 = 120. The event begun at 23:00 the day before keeps
    // 60 minutes before midnight plus 15 after it, hence 75.
    const Case cases[] = {
        {"22 px down", 60, 22, nineOClock, 75},
        {"7 px down", 60, 7, nineOClock, 60},
        {"50 px up", 60, -50, nineOClock, 15},
        {"a short event keeps its length", 10, -30, nineOClock, 10},
        {"never past midnight", 90, 600, resizeLimitsFor(1320, 1320), 120},
        {"begun the day before", 120, -120, resizeLimitsFor(-60, 0), 75},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizePreviewMinutes(c.startingLength, c.delta, 60, c.limits), c.preview) << c.name;
    EXPECT_EQ(snapToQuarterHour(7.5), 15);
    EXPECT_EQ(snapToQuarterHour(-7.5), -15);
}

TEST(TimelineLayoutTest, DropsMoveFromTheItemsOwnStartInQuarterHours)
{
    struct Case {
        const char *name;
        std::optional<int> own;
        double y;
        int minute;
    };
    // Steps count from the item's own minute: 581 - 550 = 31 snaps to 30 and gives 580, not a
    // round quarter hour. The limits keep the same steps, so 550 can go down to 10 and up to 1435,
    // since one more step would leave the day.
    const Case cases[] = {
        {"a task at 9:10 dragged 31 px down", 550, 581, 580},
        {"an untimed task at y 600", std::nullopt, 600, 600},
        {"above the day", 550, -200, 10},
        {"below the day", 550, 1500, 1435},
        {"an event at 10:05 one step on", 605, 620, 620},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dropMinuteAt(c.own, c.y, 60), c.minute) << c.name;
}

TEST(TimelineLayoutTest, EventLengthsFallBackToAnHour)
{
    GoogleCalendarEvent allDay;
    allDay.start = GoogleEventDateTime{QStringLiteral("2026-03-05"), std::nullopt, std::nullopt};
    allDay.end = GoogleEventDateTime{QStringLiteral("2026-03-06"), std::nullopt, std::nullopt};
    EXPECT_EQ(eventDurationMinutes(allDay), 60);
    EXPECT_EQ(eventDurationMinutes(at("e", 9, 0, 10, 30)), 90);
    EXPECT_EQ(eventDurationMinutes(at("e", 9, 0, 8, 0)), 60);
    // Without an end the event counts as 60 minutes long but is drawn with 30. It differs from an
    // event whose end equals its start, which isn't drawn.
    GoogleCalendarEvent open = at("e", 9, 0, 9, 0);
    open.end.reset();
    EXPECT_EQ(eventDurationMinutes(open), 60);
    const std::vector<TimelineItem> items = layoutTimelineDay(kDay, {open}, {}, movable);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].segment, (TimelineSegment{540, 570, false})) << "drawn 30 minutes long without an end";
}

} // namespace
} // namespace quellory
