// The events of a day: when the section takes space, the dismissed set kept per day on the device,
// the order and fields of the rows, and where the actions lead.
#include "tests/features/tasks/daysections/day_sections_fixtures.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// The date is the fixture's starting day, so this key must change together with the fixture's
// clock and day.
const QString kTodayKey = QStringLiteral("dismissed_events_2024-03-06");

// Both start on the fixture's day, e1 before e2, so the dismissal test can dismiss them in the
// opposite order and tell the two orders apart.
EventList twoEvents()
{
    return {fixtureEvent("e1", "Stand-up", QStringLiteral("2024-03-06T09:30:00")),
            fixtureEvent("e2", "Lunch with Ana", QStringLiteral("2024-03-06T12:00:00"))};
}

// No value means that the key was never written, which an empty stored list would not show.
std::optional<QStringList> storedIds(InMemoryLocalPreferences &store, const QString &key)
{
    const auto found = store.values().find(key);
    if (found == store.values().end())
        return std::nullopt;
    return found->second.toStringList();
}

// A key without a row gives an invalid QVariant, which toBool turns into false and toString into
// an empty string.
QVariant roleOf(DayEventsSection &section, const QString &key, int role)
{
    const int row = section.events()->rowOf(key);
    return row < 0 ? QVariant() : section.events()->data(section.events()->index(row), role);
}

TEST(DayEventsSectionTest, TakesSpaceOnlyWhileConnectedAndTheEventsHaveLoaded)
{
    struct Case {
        const char *name;
        Load connection;
        bool connected;
        Load events;
        bool shown;
    };
    // Both sources must have answered and the connection must be true. The second case has events
    // at hand and still stays hidden, as the calendar is not connected.
    const Case cases[] = {
        {"connected with events", Load::data, true, Load::data, true},
        {"not connected", Load::data, false, Load::data, false},
        {"connection loading", Load::loading, true, Load::data, false},
        {"connection failed", Load::error, true, Load::data, false},
        {"events loading", Load::data, true, Load::loading, false},
        {"events failed", Load::data, true, Load::error, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The same events are passed in every case. For Load::error futureOverride ignores them,
        // and for Load::loading it delivers them an hour later.
        DaySectionsFixture fixture(
            {futureOverride(googleCalendarConnectedProvider, c.connection, c.connected),
             futureOverride(todayEventsProvider, c.events, twoEvents())});
        DayEventsSection section(fixture.container, DayEventsSection::Day::today);
        // Lets the answers that are ready at once arrive without moving the clock, so the slow
        // ones are still loading at the first check.
        fixture.scheduler.runMicrotasks();
        EXPECT_EQ(section.shown(), c.shown);
        EXPECT_EQ(section.events()->count(), c.shown ? 2 : 0) << "no rows while hidden";
        // A late answer of the loading ones brings the section in when it is connected.
        fixture.scheduler.advance(std::chrono::hours(2));
        // The slow values take one hour and the clock has moved two, so loading no longer counts
        // against the section. Only a failure or a false connection still hides it: "events
        // loading" ends up shown, "connection failed" does not.
        const bool eventually = c.connected && c.connection != Load::error && c.events != Load::error;
        EXPECT_EQ(section.shown(), eventually);
    }
}

// The first build answers the events; later ones fail a second later, over the stale events.
QCoro::Task<EventList> eventsOrFailure(Scheduler *scheduler, int *builds)
{
    // The counter goes up before the test, so build 1 skips the branch and answers, while build 2
    // sleeps and throws.
    if (++*builds > 1) {
        co_await scheduler->sleep(std::chrono::seconds(1));
        throw std::runtime_error("window fetch failed");
    }
    co_return twoEvents();
}

TEST(DayEventsSectionTest, AReloadThatFailsTakesTheSectionAwayDespiteTheEarlierEvents)
{
    // Declared before the fixture so that it outlives the container, whose override keeps a
    // reference to it.
    int builds = 0;
    DaySectionsFixture fixture({futureOverride(googleCalendarConnectedProvider, Load::data, true),
                                todayEventsProvider.overrideWith([&builds](Ref &ref) {
                                    return eventsOrFailure(&ref.scheduler(), &builds);
                                })});
    DayEventsSection section(fixture.container, DayEventsSection::Day::today);
    fixture.scheduler.runMicrotasks();
    // The section must have been visible first, or its absence at the end would prove nothing
    // about the reload.
    ASSERT_TRUE(section.shown());
    fixture.container.invalidate(todayEventsProvider);
    // The read after the invalidation asks for the value again, which starts the second build. The
    // two seconds that follow outlast that build's one-second sleep, so its exception has arrived
    // by the checks.
    fixture.container.read(todayEventsProvider);
    fixture.scheduler.advance(std::chrono::seconds(2));
    ASSERT_EQ(builds, 2);
    // Makes sure that the provider really ended in an error, so that the hidden section below is
    // due to the failure and not to a reload still running.
    ASSERT_TRUE(fixture.container.read(todayEventsProvider).hasError());
    EXPECT_FALSE(section.shown());
    EXPECT_EQ(section.events()->count(), 0);
}

TEST(DayEventsSectionTest, EmptyTextsNameTheDay)
{
    // An empty list is a loaded answer, unlike a loading or failed one, so the section stays and
    // has only its text to show.
    DaySectionsFixture fixture({futureOverride(googleCalendarConnectedProvider, Load::data, true),
                                futureOverride(todayEventsProvider, Load::data, EventList{}),
                                futureOverride(tomorrowEventsProvider, Load::data, EventList{})});
    DayEventsSection today(fixture.container, DayEventsSection::Day::today);
    DayEventsSection tomorrow(fixture.container, DayEventsSection::Day::tomorrow);
    fixture.scheduler.runMicrotasks();
    EXPECT_TRUE(today.shown() && today.empty()) << "an empty day still shows its text";
    EXPECT_EQ(today.emptyText(), "No events today");
    EXPECT_EQ(tomorrow.emptyText(), "No events tomorrow");
}

TEST(DayEventsSectionTest, DismissAndRestoreArePersistedUnderTodaysKeyAndReadBackOnTheSameDayOnly)
{
    // Lives outside both fixtures and is handed to each, which is how the second one finds what
    // the first one wrote.
    auto store = std::make_shared<InMemoryLocalPreferences>();
    const std::vector<Override> connected{futureOverride(googleCalendarConnectedProvider, Load::data, true),
                                          futureOverride(todayEventsProvider, Load::data, twoEvents())};
    {
        DaySectionsFixture fixture(connected, store);
        DayEventsSection section(fixture.container, DayEventsSection::Day::today);
        fixture.scheduler.runMicrotasks();
        // Dismissed in the reverse of their order on screen, so a set saved by start time or by id
        // would come out as e1, e2 and fail the check below.
        section.dismiss(QStringLiteral("e2"));
        section.dismiss(QStringLiteral("e1"));
        // Work queued by the dismissals gets its turn before the rows and the store are read.
        fixture.scheduler.runMicrotasks();
        EXPECT_TRUE(roleOf(section, "e1", DayEventsSection::DismissedRole).toBool());
        EXPECT_EQ(storedIds(*store, kTodayKey), QStringList({"e2", "e1"})) << "in the order dismissed";

        section.restore(QStringLiteral("e2"));
        fixture.scheduler.runMicrotasks();
        EXPECT_FALSE(roleOf(section, "e2", DayEventsSection::DismissedRole).toBool());
        EXPECT_EQ(storedIds(*store, kTodayKey), QStringList({"e1"}));
    }
    // A later start on the same day reads the set back; the next day starts clean and keeps the old key.
    DaySectionsFixture fixture(connected, store);
    // The first container is gone by now, so a dismissed e1 can only have come from the store.
    DayEventsSection section(fixture.container, DayEventsSection::Day::today);
    fixture.scheduler.runMicrotasks();
    EXPECT_TRUE(roleOf(section, "e1", DayEventsSection::DismissedRole).toBool());
    EXPECT_FALSE(roleOf(section, "e2", DayEventsSection::DismissedRole).toBool());

    // The section is not built again: it has to follow the day by itself. The events stay the
    // same, so e1 is still listed and only its dismissal is gone.
    fixture.setDay(QDate(2024, 3, 7));
    fixture.scheduler.runMicrotasks();
    EXPECT_FALSE(roleOf(section, "e1", DayEventsSection::DismissedRole).toBool());
    // The write after the change of day must go to the new day's key and hold e2 alone, without
    // carrying over yesterday's e1.
    section.dismiss(QStringLiteral("e2"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(storedIds(*store, QStringLiteral("dismissed_events_2024-03-07")), QStringList({"e2"}));
    EXPECT_EQ(storedIds(*store, kTodayKey), QStringList({"e1"})) << "past keys stay";
}

TEST(DayEventsSectionTest, RowsListAllDayFirstThenByStartWithTheirNotes)
{
    Note linked;
    linked.id = QStringLiteral("n1");
    // The note is tied to the event by this id alone, which is why only the "late" row is expected
    // to carry n1.
    linked.googleEventId = QStringLiteral("late");
    // The empty title is deliberate input for the "Untitled event" text.
    GoogleCalendarEvent coloured = fixtureEvent("early", "", QStringLiteral("2024-03-06T08:15:00"));
    coloured.colorOverridden = true;
    coloured.calendarColor = QStringLiteral("#AA3355");
    // The events go in as late, nostart, early, allday and must come out as allday, early, late,
    // nostart, so no row but the sorted one would land in the right place by chance.
    DaySectionsFixture fixture(
        {futureOverride(googleCalendarConnectedProvider, Load::data, true),
         futureOverride(
             todayEventsProvider, Load::data,
             EventList{fixtureEvent("late", "Review", QStringLiteral("2024-03-06T16:00:00")),
                       fixtureEvent("nostart", "Someday call", std::nullopt), coloured,
                       fixtureEvent("allday", "Conference", std::nullopt, QStringLiteral("2024-03-06"))}),
         notesProvider.overrideWithValue(
             AsyncValue<DecodedList<Note>>::data({std::make_shared<const Note>(linked)}))});
    DayEventsSection section(fixture.container, DayEventsSection::Day::today);
    fixture.scheduler.runMicrotasks();

    struct Row {
        const char *key;
        const char *title;
        const char *time;
        const char *noteId;
        const char *colour;
    };
    // A null time means that the text is not compared for that row. An event with no start at all
    // goes after the timed ones and shows "--:--", while the all-day one comes first although it
    // has no time either.
    const Row expected[] = {
        {"allday", "Conference", "ALL DAY", "", ""},
        {"early", "Untitled event", nullptr, "", "#AA3355"},
        {"late", "Review", nullptr, "n1", ""},
        {"nostart", "Someday call", "--:--", "", ""},
    };
    // Must stop the test on a mismatch, because the loop reads exactly four rows.
    ASSERT_EQ(section.events()->count(), 4);
    for (int row = 0; row < 4; ++row) {
        const Row &want = expected[row];
        SCOPED_TRACE(want.key);
        EXPECT_EQ(section.events()->keyAt(row), want.key);
        EXPECT_EQ(roleOf(section, want.key, DayEventsSection::TitleRole).toString(), want.title);
        if (want.time) {
            EXPECT_EQ(roleOf(section, want.key, DayEventsSection::TimeTextRole).toString(), want.time);
        }
        EXPECT_EQ(roleOf(section, want.key, DayEventsSection::NoteIdRole).toString(), want.noteId);
        EXPECT_EQ(roleOf(section, want.key, DayEventsSection::ColorRole).toString(), want.colour);
    }
}

TEST(DayEventsSectionTest, ActionsReachTheirSeamsWithTheEvent)
{
    // Declared before the fixture, as the overrides below write to it through a reference for as
    // long as the container lives.
    QStringList calls;
    const auto record = [&calls](const QString &line) { calls << line; };
    DaySectionsFixture fixture(
        {futureOverride(googleCalendarConnectedProvider, Load::data, true),
         futureOverride(todayEventsProvider, Load::data,
                        EventList{fixtureEvent("e1", "Stand-up", QStringLiteral("2024-03-08T09:30:00")),
                                  fixtureEvent("e2", "No time", std::nullopt)}),
         calendarOpenDayProvider.overrideWithValue(
             [record](const QDate &day) { record("day " + day.toString(Qt::ISODate)); }),
         navigateProvider.overrideWithValue([record](const QString &route) { record("go " + route); }),
         createMeetingNoteFromEventProvider.overrideWithValue(
             [record](const GoogleCalendarEvent &event) { record("note for " + event.id); }),
         openNoteByIdProvider.overrideWithValue([record](const QString &id) {
             record("open " + id);
             return true;
         })});
    DayEventsSection section(fixture.container, DayEventsSection::Day::today);
    fixture.scheduler.runMicrotasks();

    struct Case {
        std::function<void()> act;
        QStringList calls;
    };
    // The calendar opens on the event's own start day, so e1 leads to 8 March although it is
    // listed under today. Without a start, e2 falls back to the section's day, 6 March. The day
    // has to be set before the navigation. An unknown id does nothing, and neither does opening a
    // note for e1, since the fixture's note list is empty.
    const Case cases[] = {
        {[&] { section.openInCalendar("e1"); }, {"day 2024-03-08", "go /calendar"}},
        {[&] { section.openInCalendar("e2"); }, {"day 2024-03-06", "go /calendar"}},
        {[&] { section.openInCalendar("missing"); }, {}},
        {[&] { section.createMeetingNote("e2"); }, {"note for e2"}},
        {[&] { section.openNote("e1"); }, {}},
    };
    for (const auto &c : cases) {
        // Each case is compared with a whole list, so calls left from the previous one would make
        // it fail.
        calls.clear();
        c.act();
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(DayEventsSectionTest, TheRowMenuOffersTheNoteItHasAndDismissOrRestore)
{
    Note linked;
    linked.id = QStringLiteral("n1");
    linked.googleEventId = QStringLiteral("e1");
    QStringList calls;
    const auto record = [&calls](const QString &line) { calls << line; };
    const QDate tomorrow(2024, 3, 7);
    DaySectionsFixture fixture(
        {futureOverride(googleCalendarConnectedProvider, Load::data, true),
         futureOverride(todayEventsProvider, Load::data, twoEvents()),
         upcomingEventsProvider.overrideWithValue(std::map<QDate, EventList>{{tomorrow, twoEvents()}}),
         notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({std::make_shared<const Note>(linked)})),
         createMeetingNoteFromEventProvider.overrideWithValue(
             [record](const GoogleCalendarEvent &event) { record("note for " + event.id); }),
         openNoteByIdProvider.overrideWithValue([record](const QString &id) {
             record("open " + id);
             return true;
         })});
    DayEventsSection today(fixture.container, DayEventsSection::Day::today);
    // Built from a date instead of a Day value. It lists the same two events as today's section,
    // so e2 exists in both and only the kind of section differs.
    DayEventsSection upcoming(fixture.container, tomorrow);
    fixture.scheduler.runMicrotasks();
    // No microtasks are run before the menus are read, so the menu must reflect the dismissal at
    // once.
    today.dismiss(QStringLiteral("e2"));

    // Joins each entry's name and label into one text, so that a single comparison covers names,
    // labels and order.
    const auto labels = [](const DayEventsSection &section, const char *id) {
        QStringList shown;
        for (const auto &[name, label] : section.menuEntries(QString::fromLatin1(id)))
            shown << name + u'=' + label;
        return shown;
    };
    EXPECT_EQ(labels(today, "e1"), (QStringList{"note=Open meeting note", "external=Open in Google Calendar",
                                                "dismiss=Dismiss for today"}));
    // Two things change against e1: no note is linked to e2, so one is offered for creation, and
    // its dismissal turns the last entry into a restore.
    EXPECT_EQ(labels(today, "e2"), (QStringList{"note=Create meeting note", "external=Open in Google Calendar",
                                                "restore=Restore"}));
    EXPECT_EQ(labels(upcoming, "e2"), (QStringList{"note=Create meeting note", "external=Open in Google Calendar",
                                                   "dismiss=Dismiss for today"}))
        << "the coming days cannot restore";

    // Both runs use the same entry name, "note". Whether it opens or creates is decided by the
    // linked note, as in the label.
    const std::pair<const char *, QStringList> runs[] = {{"e1", {"open n1"}}, {"e2", {"note for e2"}}};
    for (const auto &[id, expected] : runs) {
        calls.clear();
        today.runMenuEntry(QString::fromLatin1(id), QStringLiteral("note"));
        EXPECT_EQ(calls, expected) << id;
    }
    today.runMenuEntry(QStringLiteral("e2"), QStringLiteral("restore"));
    // Reads the shared provider instead of the row, which shows that the menu entry changed the
    // dismissed set itself.
    EXPECT_FALSE(fixture.container.read(dismissedEventsProvider).contains(QStringLiteral("e2")));
}

} // namespace
} // namespace quellory::testing
