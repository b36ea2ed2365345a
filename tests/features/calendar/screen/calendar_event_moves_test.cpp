// The spans that drops and resizes give an event, and the pending edits laid over fetched events.

#include "features/calendar/screen/calendar_event_moves.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Builds a timed event: the date member stays empty, the date-time holds ISO text and the zone
// name is fixed. Tests expect that same zone name back on a dropped span.
GoogleCalendarEvent timed(const DateTime &start, const DateTime &end)
{
    GoogleCalendarEvent event;
    event.id = QStringLiteral("e");
    event.accountId = QStringLiteral("a");
    event.calendarId = QStringLiteral("c");
    event.start = GoogleEventDateTime{std::nullopt, start.toIso8601String(), QStringLiteral("Europe/Berlin")};
    event.end = GoogleEventDateTime{std::nullopt, end.toIso8601String(), QStringLiteral("Europe/Berlin")};
    return event;
}

// Builds an all-day event from date texts alone. The end date is exclusive, so "2026-03-03" to
// "2026-03-06" covers the 3rd, 4th and 5th.
GoogleCalendarEvent allDay(const QString &first, const QString &end)
{
    GoogleCalendarEvent event;
    event.id = QStringLiteral("d");
    event.start = GoogleEventDateTime{first, std::nullopt, std::nullopt};
    event.end = GoogleEventDateTime{end, std::nullopt, std::nullopt};
    return event;
}

TEST(CalendarEventMovesTest, EachDropKindGivesItsSpan)
{
    const GoogleCalendarEvent meeting = timed(DateTime::local(2026, 3, 5, 9, 0), DateTime::local(2026, 3, 5, 10, 30));
    // The drop sets only the start, and the length comes from the event: 9:00 to 10:30 is 90
    // minutes, so 14:15 ends at 15:45. The span is held in UTC, which is why the local
    // expectations are converted first.
    const TimedEventSpan slot = timedSpanAt(meeting, DateTime::local(2026, 3, 7, 14, 15));
    EXPECT_EQ(slot.start, DateTime::local(2026, 3, 7, 14, 15).toUtc());
    EXPECT_EQ(slot.end, DateTime::local(2026, 3, 7, 15, 45).toUtc());
    EXPECT_TRUE(slot.start.isUtc());
    EXPECT_EQ(slot.timeZone, QStringLiteral("Europe/Berlin"));

    const auto onDay = std::get<TimedEventSpan>(spanForDayDrop(meeting, QDate(2026, 3, 12)));
    EXPECT_EQ(onDay.start, DateTime::local(2026, 3, 12, 9, 0).toUtc()) << "keeps its time of day";
    EXPECT_EQ(onDay.end, DateTime::local(2026, 3, 12, 10, 30).toUtc());

    // The end of an all-day span is exclusive too: one day on the 6th ends at local midnight of
    // the 7th.
    const AllDayEventSpan strip = allDaySpanForDrop(meeting, QDate(2026, 3, 6));
    EXPECT_EQ(strip.firstDay, DateTime::local(2026, 3, 6));
    EXPECT_EQ(strip.end, DateTime::local(2026, 3, 7)) << "a timed event becomes one all-day day";

    const GoogleCalendarEvent trip = allDay(QStringLiteral("2026-03-03"), QStringLiteral("2026-03-06"));
    const auto moved = std::get<AllDayEventSpan>(spanForDayDrop(trip, QDate(2026, 3, 20)));
    // The length is counted in days, so the 20th plus three gives an exclusive end on the 23rd.
    EXPECT_EQ(moved.end, DateTime::local(2026, 3, 23)) << "an all-day event keeps its three days";
    const TimedEventSpan atTime = timedSpanAt(trip, DateTime::local(2026, 3, 4, 9));
    // An all-day event has no length in minutes to carry over, so dropping it at a time gives it
    // one hour.
    EXPECT_EQ(atTime.end - atTime.start, std::chrono::minutes(60));

    // A reorder names a position and not a time, so it yields no span and the event stays where it
    // is.
    EXPECT_EQ(spanForEventDrop(meeting, ReorderTo{2}), std::nullopt);
    // The test compares the event's kind with the span's kind: timed to all-day and all-day to
    // timed both cross, while timed to timed does not.
    EXPECT_TRUE(crossesAllDayBoundary(meeting, strip));
    EXPECT_TRUE(crossesAllDayBoundary(trip, atTime));
    EXPECT_FALSE(crossesAllDayBoundary(meeting, slot));
}

TEST(CalendarEventMovesTest, TheDropSpansHoldOverDaylightSavingChanges)
{
    // New York changes its clocks on 8 March and Berlin on 29 March, both between the event and
    // its drop day. The other two zones have no change but unusual offsets: at UTC+14, 9:00 on the
    // 30th is still the 29th in UTC.
    for (const char *zone : {"America/New_York", "Europe/Berlin", "Asia/Kolkata", "Pacific/Kiritimati"}) {
        // Has to come before the local times below, since they are built in the device's zone.
        const DeviceTimeZoneOverride device(zone);
        const GoogleCalendarEvent meeting =
            timed(DateTime::local(2026, 3, 6, 9, 0), DateTime::local(2026, 3, 6, 10, 30));
        // The day must move in local calendar terms. Adding 24 times 24 hours to 9:00 in New York
        // would land on 10:00 after the change.
        const auto onDay = std::get<TimedEventSpan>(spanForDayDrop(meeting, QDate(2026, 3, 30)));
        const DateTime local = onDay.start.toLocal();
        EXPECT_EQ(local.hour(), 9) << zone;
        EXPECT_EQ(local.day(), 30) << zone;
        EXPECT_EQ(onDay.end - onDay.start, std::chrono::minutes(90)) << zone;
    }
}

TEST(CalendarEventMovesTest, AResizeKeepsTheStartAndSetsTheLength)
{
    const GoogleCalendarEvent meeting = timed(DateTime::utc(2026, 3, 5, 9, 0), DateTime::utc(2026, 3, 5, 10, 0));
    // The 75 minutes replace the old length of 60 and are counted from the start, so 9:00 gives
    // 10:15.
    const TimedEventSpan span = spanForDuration(meeting, 75);
    EXPECT_EQ(span.start, DateTime::utc(2026, 3, 5, 9, 0));
    EXPECT_EQ(span.end, DateTime::utc(2026, 3, 5, 10, 15));
}

TEST(CalendarEventMovesTest, PendingEditsApplyUntilTheServiceCopyIsAsNew)
{
    GoogleCalendarEvent event = timed(DateTime::utc(2026, 3, 5, 9, 0), DateTime::utc(2026, 3, 5, 10, 0));
    GoogleCalendarEvent other = event;
    other.id = QStringLiteral("other");
    const EventSpan later = TimedEventSpan{DateTime::utc(2026, 3, 5, 14, 0), DateTime::utc(2026, 3, 5, 15, 0), {}};
    const DateTime confirmed = DateTime::utc(2026, 3, 5, 8, 0);
    struct Case {
        const char *name;
        std::optional<QString> updated;
        std::optional<DateTime> confirmedAt;
        bool applies;
    };
    // An edit without a confirmation time applies whatever the event's stamp says. Once confirmed
    // at 8:00, it applies while the stamp is earlier: 7:59 keeps it, and an equal 8:00 drops it. A
    // missing or unreadable stamp can't prove the fetched copy is new enough, so the edit stays.
    const Case cases[] = {
        {"in flight", QStringLiteral("2026-03-05T09:00:00Z"), std::nullopt, true},
        {"service copy older", QStringLiteral("2026-03-05T07:59:00Z"), confirmed, true},
        {"service copy as new", QStringLiteral("2026-03-05T08:00:00Z"), confirmed, false},
        {"service copy without a stamp", std::nullopt, confirmed, true},
        {"service copy with a bad stamp", QStringLiteral("yesterday"), confirmed, true},
    };
    for (const Case &c : cases) {
        event.updated = c.updated;
        const PendingEventEdits edits{{eventKey(event), PendingEventEdit{later, c.confirmedAt, 1}}};
        const CalendarEvents drawn = applyPendingEventEdits({event, other}, edits);
        ASSERT_EQ(drawn.size(), 2u);
        // Comparing the match with the expected flag checks both directions: a start of 14:00 must
        // appear when the edit applies and must not when it doesn't.
        EXPECT_EQ(eventStartOf(drawn[0]) == DateTime::utc(2026, 3, 5, 14, 0), c.applies) << c.name;
        // The second event differs only in its id, so this shows that edits are matched by key and
        // that the order of events is kept.
        EXPECT_EQ(drawn[1], other) << c.name;
    }
}

} // namespace
} // namespace quellory
