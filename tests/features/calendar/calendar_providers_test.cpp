// The event window cache and the providers the day screens read, over the stand-in service.

#include "tests/features/calendar/calendar_service_fixture.h"

#include "features/tasks/public/calendar_day_providers.h"
#include "platform/log/log.h"

namespace quellory::testing {
namespace {

using CalendarProvidersTest = CalendarServiceTest;

// The ids keep the order of the events, so comparing the lists checks sorting as well as content.
QStringList idsOf(const CalendarEvents &events)
{
    QStringList ids;
    for (const GoogleCalendarEvent &event : events)
        ids << event.id;
    return ids;
}

// Sets just enough to recognise the event. The summary marks it as a cached copy, as opposed to
// one served by the calendar service.
GoogleCalendarEvent cachedEvent(const char *id)
{
    GoogleCalendarEvent event;
    event.id = QString::fromLatin1(id);
    event.summary = QStringLiteral("from the cache");
    return event;
}

TEST_F(CalendarProvidersTest, TheCacheKeepsTheThirtyTwoWindowsWrittenLast)
{
    // Day numbers beyond the month roll over, so window(33) runs from 2 to 3 February. Consecutive
    // numbers thus give distinct, adjacent windows without any date arithmetic in the test.
    const auto window = [](int day) { return std::pair{DateTime::utc(2026, 1, day), DateTime::utc(2026, 1, day + 1)}; };
    const quint64 generation = m_store->generation();
    // These writes fill the cache exactly to its limit, with window 1 as the oldest entry.
    for (int day = 1; day <= 32; ++day)
        runToEnd(m_cache->write(window(day).first, window(day).second, {cachedEvent("e")}, generation));
    // Writing a window again replaces its entry and renews its age, so the count stays at 32. The
    // next write is then the 33rd window and pushes out window 2, not window 1.
    runToEnd(m_cache->write(window(1).first, window(1).second, {}, generation)); // the oldest becomes the newest
    runToEnd(m_cache->write(window(33).first, window(33).second, {cachedEvent("f")}, generation));

    EXPECT_EQ(runToEnd(m_cache->read(window(1).first, window(1).second)), CalendarEvents{}) << "an empty window is cached";
    EXPECT_EQ(runToEnd(m_cache->read(window(2).first, window(2).second)), std::nullopt) << "the oldest went";
    EXPECT_EQ(idsOf(*runToEnd(m_cache->read(window(33).first, window(33).second))), QStringList{"f"});
    EXPECT_EQ(runToEnd(m_cache->read(window(40).first, window(40).second)), std::nullopt);

    // The key is the start and end in milliseconds since the epoch, joined by an underscore. One
    // day is 24 * 60 * 60 * 1000 = 86400000.
    EXPECT_EQ(CalendarEventCache::windowKey(DateTime::utc(1970, 1, 1), DateTime::utc(1970, 1, 2)), QStringLiteral("0_86400000"));
    // A start before the epoch is negative, so the key begins with a minus sign and remains
    // distinct from that of the day after the epoch.
    EXPECT_TRUE(CalendarEventCache::windowKey(DateTime::utc(1969, 12, 31), DateTime::utc(1970, 1, 1)).startsWith(u'-'));
    // Keys are built from instants, not from the written local time. The same window asked for in
    // local time or in UTC must find the same entry.
    EXPECT_EQ(CalendarEventCache::windowKey(DateTime::utc(2026, 1, 1), DateTime::utc(2026, 1, 2)),
              CalendarEventCache::windowKey(DateTime::utc(2026, 1, 1).toLocal(), DateTime::utc(2026, 1, 2).toLocal()));

    // A cache made without a user shares the store but is disabled: its read finds nothing,
    // although window 33 is still stored at this point.
    CalendarEventCache signedOut(m_store.get(), std::nullopt);
    EXPECT_FALSE(signedOut.isEnabled());
    EXPECT_EQ(runToEnd(signedOut.read(window(33).first, window(33).second)), std::nullopt);
    runToEnd(signedOut.clear());
    EXPECT_EQ(runToEnd(m_cache->read(window(33).first, window(33).second)), std::nullopt)
        << "clearing works whatever user the cache was made for";
}

TEST_F(CalendarProvidersTest, AWindowShowsTheCachedCopyThenTheFetchedOneAndKeepsTheCopyWhenTheFetchFails)
{
    connectAccount("ada@gmail.example", ordered_json::array({calendar("c1")}),
                   {{"c1", {timedEvent("live", DateTime::local(2026, 12, 19, 10))}}});
    const EventWindow window = localDaysWindow(m_today, 1);
    // The old copy is written before anyone listens, so it is there when the provider builds its
    // first value.
    runToEnd(m_cache->write(window.start, window.end, {cachedEvent("old")}, m_store->generation()));

    std::vector<QStringList> seen;
    // The callback records settled values only and passes over loading states. fireImmediately
    // also reports the value present at the moment of listening, so an early cached copy is not
    // missed. The subscription keeps the provider in use for the rest of the test.
    auto subscription = container().listen(
        googleCalendarEventsProvider(window),
        [&](const auto &, const AsyncValue<CalendarEvents> &next) {
            if (const auto *events = next.valueOrNull(); events && !next.isLoading())
                seen.push_back(idsOf(*events));
        },
        {.fireImmediately = true});
    ASSERT_TRUE(settle([&] { return !seen.empty() && seen.back() == QStringList{"live"}; }));
    EXPECT_EQ(seen.front(), QStringList{"old"}) << "the cached copy shows first";
    EXPECT_EQ(idsOf(*runToEnd(m_cache->read(window.start, window.end))), QStringList{"live"}) << "the fetch is cached";

    // The window fetch fails while the accounts are fine: the cached copy stays, with a log line. The
    // calendars fail from now on: a fetch still under way from the first listen, whose window the
    // invalidation leaves, could otherwise take a single failure and drop it unlogged.
    LogCapture log;
    fail("GET", "/calendar/google/calendars", FaultKind::BadRequest, 0);
    // No window is named, so the invalidation covers all windows of this provider, among them the
    // one being listened to.
    container().invalidate(googleCalendarEventsProvider);
    // The wait is for the log line because the value cannot show the failure: the window holds
    // "live" both before and after the failed refresh.
    ASSERT_TRUE(settle([&] { return log.contains(QStringLiteral("[GoogleCalendarEvents] Refresh failed; serving cached: ")); }));
    EXPECT_EQ(idsOf(*container().read(googleCalendarEventsProvider(window)).valueOrNull()), QStringList{"live"});

    // Nothing cached for another window: the failure is the window's.
    const EventWindow other = localDaysWindow(m_today.addDays(30), 1);
    auto otherSubscription = container().listen(googleCalendarEventsProvider(other), [](const auto &, const auto &) {});
    ASSERT_TRUE(settle([&] { return container().read(googleCalendarEventsProvider(other)).hasError(); }));
}

TEST_F(CalendarProvidersTest, WithoutAConnectionAWindowIsItsCachedCopyOrEmptyAndAsksForNoEvents)
{
    const EventWindow cachedWindow = localDaysWindow(m_today, 1);
    runToEnd(m_cache->write(cachedWindow.start, cachedWindow.end, {cachedEvent("old")}, m_store->generation()));
    // The count of 0 makes the fault permanent, so the accounts request keeps failing through both
    // windows and the status check at the end.
    fail("GET", "/calendar/google/accounts", FaultKind::Unavailable, 0);
    // The first window has a cached copy and shows it. The second, the following day, has none and
    // becomes an empty list, not an error: the accounts request is what fails here, unlike a
    // calendar failure behind a working account.
    for (const auto &[window, expected] :
         {std::pair{cachedWindow, QStringList{"old"}}, std::pair{localDaysWindow(m_today.addDays(1), 1), QStringList{}}}) {
        auto subscription = container().listen(googleCalendarEventsProvider(window), [](const auto &, const auto &) {});
        // An error would not satisfy hasValue(), so reaching the next line already shows that the
        // failure was turned into a value.
        ASSERT_TRUE(settle([&] {
            const auto value = container().read(googleCalendarEventsProvider(window));
            return value.hasValue() && !value.isLoading();
        }));
        EXPECT_EQ(idsOf(*container().read(googleCalendarEventsProvider(window)).valueOrNull()), expected);
    }
    // Counted after both windows have settled. Without accounts there is nothing to ask events
    // for, so the flow must stop before that request.
    EXPECT_EQ(requestsTo("GET", "/calendar/google/events"), 0);
    EXPECT_EQ(settled(googleSyncStatusProvider).valueOrNull()->state, GoogleSyncState::failed)
        << "a 503 is a failure, not a lost connection";
}

// Today, tomorrow and the next seven days, cut from windows of local days in several zones: an
// all-day event, a timed event crossing midnight and a three-day event that began yesterday.
TEST_F(CalendarProvidersTest, TheDayScreensRangesFollowTheLocalDay)
{
    for (const char *zone : {"Asia/Tokyo", "Europe/Berlin", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        // The zone applies until the end of this iteration. It must be set before the events are
        // built, since DateTime::local reads the device's zone.
        const DeviceTimeZoneOverride device(zone);
        // Dropping the container discards whatever its providers worked out in the previous zone.
        // The service outlives it and carries on into the next iteration.
        m_container.reset();
        m_service.clearRequestLog();
        const std::string email = std::string(zone) + "@gmail.example";
        // The spring change of Berlin falls on 29 March 2026, the US's on 8 March: today is such a day.
        m_today = QString::fromLatin1(zone).startsWith(u"America") ? QDate(2026, 3, 8) : QDate(2026, 3, 29);
        // The trip covers yesterday, today and tomorrow, while "later" falls on day 29 + 3 = 32 of
        // March in Tokyo and Berlin, which rolls over to 1 April. "yesterday" lies wholly outside
        // the ranges and must not appear anywhere.
        const QString account = connectAccount(
            email.c_str(), ordered_json::array({calendar("c1", "owner", "#7A8560", zone)}),
            {{"c1",
              {allDayEvent("allday", m_today), timedEvent("midnight", DateTime::local(m_today.year(), m_today.month(), m_today.day(), 23, 30)),
               allDayEvent("trip", m_today.addDays(-1), 3), timedEvent("later", DateTime::local(m_today.year(), m_today.month(), m_today.day() + 3, 9)),
               timedEvent("yesterday", DateTime::local(m_today.year(), m_today.month(), m_today.day() - 1, 9))}}});

        auto todaySub = container().listen(todayEventsProvider, [](const auto &, const auto &) {});
        auto tomorrowSub = container().listen(tomorrowEventsProvider, [](const auto &, const auto &) {});
        auto upcomingSub = container().listen(upcomingEventsByDayProvider, [](const auto &, const auto &) {});
        // The upcoming map must also be non-empty, because an empty first value could settle
        // before the events have arrived.
        ASSERT_TRUE(settle([&] {
            const auto upcoming = container().read(upcomingEventsByDayProvider);
            return !container().read(todayEventsProvider).isLoading() && !container().read(tomorrowEventsProvider).isLoading() &&
                   upcoming.hasValue() && !upcoming.isLoading() && !upcoming.valueOrNull()->empty();
        }));
        // All-day events come before timed ones, and of the two all-day events the one that began
        // earlier leads. "midnight" appears today and tomorrow because it runs past 24:00.
        EXPECT_EQ(idsOf(*container().read(todayEventsProvider).valueOrNull()), (QStringList{"trip", "allday", "midnight"}));
        EXPECT_EQ(idsOf(*container().read(tomorrowEventsProvider).valueOrNull()), (QStringList{"trip", "midnight"}));
        const auto upcoming = *container().read(upcomingEventsByDayProvider).valueOrNull();
        // The map is ordered by day, so its first key is the earliest day kept. The trip began
        // yesterday, and without the cut that day would stand here.
        EXPECT_EQ(upcoming.begin()->first, m_today) << "the day before today is cut off";
        EXPECT_EQ(idsOf(upcoming.at(m_today.addDays(1))), (QStringList{"trip", "midnight"}));
        EXPECT_EQ(idsOf(upcoming.at(m_today.addDays(3))), QStringList{"later"});
        EXPECT_EQ(container().read(upcomingEventsProvider), upcoming) << "the seam the screens read";
        EXPECT_TRUE(container().read(googleCalendarConnectedProvider).valueOrNull() &&
                    *container().read(googleCalendarConnectedProvider).valueOrNull());
        // The service is shared by all three zones, so the account is removed here. Otherwise its
        // events would mix with those of the next zone.
        runToEnd(connection().disconnect(account));
    }
}

TEST_F(CalendarProvidersTest, APreferenceShowsAtOnceAndComesBackWhenRefused)
{
    const QString account = connectAccount("prefs@gmail.example", ordered_json::array({calendar("c1")}));
    // The preferences have to be loaded before the first change, since the change is applied to
    // the list already held.
    ASSERT_TRUE(settle([&] { return container().read(calendarPreferencesProvider).hasValue(); }));
    auto &preferences = container().notifier(calendarPreferencesProvider);

    runToEnd(preferences.toggleVisibility(account, QStringLiteral("c1")));
    // A copy, not a reference into the provider, so that it can serve as the state to return to
    // after the refused change below.
    const auto saved = *container().read(calendarPreferencesProvider).valueOrNull();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (CalendarPreference{account, QStringLiteral("c1"), false, std::nullopt}))
        << "a calendar without a preference was visible";
    EXPECT_EQ(runToEnd(events().listPreferences()), saved);

    // One refusal is set up, which leaves the later setColor free to succeed.
    fail("PUT", "/calendar/preferences", FaultKind::BadRequest);
    LogCapture log;
    // The failure is both handled and passed on: the caller gets the exception, the list goes back
    // to what it was, and a log line is written.
    EXPECT_THROW(runToEnd(preferences.setColor(account, QStringLiteral("c1"), QStringLiteral("#8E6B8E"))), ApiError);
    EXPECT_EQ(*container().read(calendarPreferencesProvider).valueOrNull(), saved);
    EXPECT_TRUE(log.contains(QStringLiteral("[CalendarPreferences] Failed to update preference: ")));

    runToEnd(preferences.setColor(account, QStringLiteral("c1"), QStringLiteral("#8E6B8E")));
    // Setting the colour keeps the visibility of false saved earlier. A change to one field must
    // not reset the other.
    EXPECT_EQ(container().read(calendarPreferencesProvider).valueOrNull()->at(0),
              (CalendarPreference{account, QStringLiteral("c1"), false, QStringLiteral("#8E6B8E")}));
}

} // namespace
} // namespace quellory::testing
