// The Google Calendar repositories against the stand-in service over loopback HTTP.

#include "tests/features/calendar/calendar_service_fixture.h"

#include "core/api/api_error.h"
#include "features/calendar/calendar_connection.h"
#include "platform/log/log.h"

namespace quellory::testing {
namespace {

using GoogleCalendarRepositoryTest = CalendarServiceTest;

TEST_F(GoogleCalendarRepositoryTest, ConnectSendsOnlyTheFlagsThatAreSet)
{
    auto repository = connection();
    // Each tuple holds the force flag, the read-only flag and the exact query expected. A flag
    // that is off is left out instead of being sent as false, so with neither set the query is
    // empty. With both set, read_only comes first.
    for (const auto &[force, readOnly, query] : {std::tuple{false, false, ""}, std::tuple{true, false, "force_reauth=true"},
                                                 std::tuple{true, true, "read_only=true&force_reauth=true"}}) {
        // Cleared in each round, so the list compared below holds that round's connect request
        // alone.
        m_service.clearRequestLog();
        const QUrl consent(runToEnd(repository.startConnect(force, readOnly)));
        EXPECT_EQ(consent.path(), QStringLiteral("/calendar/google/authorize"));
        EXPECT_EQ(queriesTo("/calendar/google/connect"), QStringList{QString::fromLatin1(query)});
    }
}

TEST_F(GoogleCalendarRepositoryTest, TheCallbackCompletesOnceAndOnlyForItsOwnStateAndCode)
{
    auto repository = connection();
    const QUrl consent(runToEnd(repository.startConnect(false, true)));
    const QUrl callback = followCalendarConsent(m_service, consent);
    // An ASSERT, because the code and state used in the rest of the test are read from this
    // address.
    ASSERT_EQ(callback.scheme(), QStringLiteral("quellory"));
    const QUrlQuery query(callback);
    const QString code = query.queryItemValue(QStringLiteral("code"));
    const QString state = query.queryItemValue(QStringLiteral("state"));

    // Answers the text for a failed completion, or "completed" when nothing is thrown. The text is
    // made inside the catch block, where std::current_exception() still refers to the failure.
    const auto refusal = [&](QString withCode, QString withState) {
        try {
            runToEnd(repository.completeConnect(std::move(withCode), std::move(withState)));
        } catch (...) {
            return googleConnectFailureText(std::current_exception());
        }
        return QStringLiteral("completed");
    };
    // The order of these three calls matters. A wrong code must not use up the state, so the right
    // pair still completes after it; that success spends the state, and the same pair is then
    // refused.
    EXPECT_EQ(refusal(QStringLiteral("another code"), state), QStringLiteral("That connection didn't go through. Connect again."));
    EXPECT_EQ(refusal(code, state), QStringLiteral("completed"));
    EXPECT_EQ(refusal(code, state), QStringLiteral("That connection didn't go through. Connect again."))
        << "a state is used once";

    const std::vector<GoogleAccount> accounts = runToEnd(repository.listAccounts());
    ASSERT_EQ(accounts.size(), 1u);
    // The connection was started with the read-only flag, and the account has to keep it.
    EXPECT_TRUE(accounts[0].readOnly);

    runToEnd(repository.disconnect(accounts[0].id));
    EXPECT_TRUE(runToEnd(repository.listAccounts()).empty());
    // Disconnecting an account that is already gone is an error and not a silent success.
    // `accounts` was listed before the first disconnect, so its id is still at hand.
    EXPECT_THROW(runToEnd(repository.disconnect(accounts[0].id)), ApiError);
}

TEST_F(GoogleCalendarRepositoryTest, AWindowFetchesVisibleCalendarsInRunsOfFiveAndStampsTheirEvents)
{
    ordered_json calendars = ordered_json::array();
    ordered_json eventsByCalendar = ordered_json::object();
    // Calendar i holds one event at 20 - i o'clock, so e1 is at 19:00 and e13 at 07:00. With c13
    // hidden below, twelve calendars remain, fetched in runs of five, five and two.
    for (int i = 1; i <= 13; ++i) {
        const std::string id = "c" + std::to_string(i);
        calendars.push_back(calendar(id.c_str(), i == 2 ? "reader" : "owner"));
        // Later calendars hold earlier events, so the answer must be sorted.
        eventsByCalendar[id] = ordered_json::array({timedEvent(("e" + std::to_string(i)).c_str(),
                                                               DateTime::utc(2026, 12, 19, 20 - i))});
    }
    const QString account = connectAccount("work@gmail.example", calendars, eventsByCalendar);
    auto repository = events();
    // A preference holds the account, the calendar, whether it is visible, and an optional colour.
    // c13 is hidden; c3 stays visible and gets a colour of its own.
    runToEnd(repository.savePreference({account, QStringLiteral("c13"), false, std::nullopt}));
    runToEnd(repository.savePreference({account, QStringLiteral("c3"), true, QStringLiteral("#D99C3B")}));
    m_service.clearRequestLog();

    const auto fetched = runToEnd(repository.fetchWindow(DateTime::utc(2026, 12, 19), DateTime::utc(2026, 12, 20)));
    ASSERT_EQ(fetched.size(), 12u) << "the hidden calendar is not fetched";
    EXPECT_EQ(requestsTo("GET", "/calendar/google/events"), 12);
    // e13 at 07:00 would be the earliest, but its calendar is hidden, so e12 at 08:00 comes first
    // and e1 at 19:00 last.
    EXPECT_EQ(fetched.front().id, QStringLiteral("e12"));
    EXPECT_EQ(fetched.back().id, QStringLiteral("e1"));
    for (const GoogleCalendarEvent &event : fetched) {
        EXPECT_EQ(event.accountId, account);
        EXPECT_FALSE(event.readOnly);
        // Editing is decided by the calendar's role as well as by the account: c2 is a reader
        // calendar, so its event cannot be edited although the account is not read-only.
        const bool reader = event.calendarId == u"c2";
        EXPECT_EQ(event.canEdit, !reader) << event.id.toStdString();
        const bool recoloured = event.calendarId == u"c3";
        // c3 has its colour from the saved preference, the others from the calendar itself, and
        // the flag tells the two apart.
        EXPECT_EQ(event.colorOverridden, recoloured);
        EXPECT_EQ(event.calendarColor, recoloured ? QStringLiteral("#D99C3B") : QStringLiteral("#7A8560"));
    }
    const QStringList queries = queriesTo("/calendar/google/events");
    // The query may be logged percent-encoded or plain, so either spelling of midnight UTC is
    // accepted.
    EXPECT_TRUE(queries.front().contains(QStringLiteral("time_min=2026-12-19T00%3A00%3A00.000Z")) ||
                queries.front().contains(QStringLiteral("time_min=2026-12-19T00:00:00.000Z")))
        << queries.front().toStdString();
}

TEST_F(GoogleCalendarRepositoryTest, ARunsFetchesWaitForTheWholeRunBeforeTheNext)
{
    ordered_json calendars = ordered_json::array();
    // Seven calendars make one full run of five and a second run of two.
    for (int i = 1; i <= 7; ++i)
        calendars.push_back(calendar(("c" + std::to_string(i)).c_str()));
    connectAccount("runs@gmail.example", calendars);
    // The delay is armed for one request, so it holds back a single fetch of the first run. If a
    // new fetch began as soon as a place came free, c6 or c7 would be logged ahead of the delayed
    // one and show up among the first five.
    FaultRule slow;
    slow.kind = FaultKind::Delay;
    slow.count = 1;
    slow.method = QStringLiteral("GET");
    slow.path = QStringLiteral("/calendar/google/events");
    slow.delay = std::chrono::milliseconds(300);
    m_service.faults().arm(slow);
    m_service.clearRequestLog();
    auto repository = events();
    runToEnd(repository.fetchWindow(DateTime::utc(2026, 12, 19), DateTime::utc(2026, 12, 20)));
    // The delayed request of the first run is logged last of its run, and still before the second run.
    QStringList order;
    for (const auto &request : m_service.requestLog()) {
        if (request.path == u"/calendar/google/events")
            order << QUrlQuery(request.query).queryItemValue(QStringLiteral("calendar_id"));
    }
    ASSERT_EQ(order.size(), 7);
    // Fetches within a run overlap, so their order among themselves is open. Sorting leaves just
    // the question of which calendars were in the run.
    QStringList firstRun = order.mid(0, 5);
    firstRun.sort();
    EXPECT_EQ(firstRun, (QStringList{"c1", "c2", "c3", "c4", "c5"})) << order.join(u',').toStdString();
}

TEST_F(GoogleCalendarRepositoryTest, OneFailingCalendarLeavesTheOthersAndAnAccountFailureFailsTheWindow)
{
    const QString account = connectAccount("two@gmail.example", ordered_json::array({calendar("c1"), calendar("c2")}),
                                            {{"c1", {timedEvent("a", DateTime::utc(2026, 12, 19, 9))}},
                                             {"c2", {timedEvent("b", DateTime::utc(2026, 12, 19, 10))}}});
    auto repository = events();
    // The fault hits one of the two events requests, whichever gets there first, so the test
    // cannot know beforehand which calendar fails.
    fail("GET", "/calendar/google/events", FaultKind::BadRequest);
    // Must be in place before the fetch: a failing calendar does not throw, and its log line is
    // what tells of it.
    LogCapture log;
    const auto fetched = runToEnd(repository.fetchWindow(DateTime::utc(2026, 12, 19), DateTime::utc(2026, 12, 20)));
    ASSERT_EQ(fetched.size(), 1u);
    // The calendar that failed is the one whose event is not in the answer.
    const QString failed = fetched[0].calendarId == u"c1" ? QStringLiteral("c2") : QStringLiteral("c1");
    EXPECT_TRUE(log.contains(QStringLiteral("[GoogleCalendarRepository] Failed to fetch events for calendar ") + failed + u':'));

    // Besides the events, a window needs the accounts, the preferences and the calendar lists.
    // When one of these fails, the fetch throws instead of answering a partial window. Each round
    // arms one fault and spends it on its own fetch.
    for (const char *path : {"/calendar/google/accounts", "/calendar/preferences", "/calendar/google/calendars"}) {
        fail("GET", path);
        EXPECT_THROW(runToEnd(repository.fetchWindow(DateTime::utc(2026, 12, 19), DateTime::utc(2026, 12, 20))), ApiError)
            << path;
    }
    (void)account;
}

TEST_F(GoogleCalendarRepositoryTest, NoAccountsFetchesNoCalendars)
{
    auto repository = events();
    EXPECT_TRUE(runToEnd(repository.fetchWindow(DateTime::utc(2026, 12, 19), DateTime::utc(2026, 12, 20))).empty());
    // With no account connected there is nothing to list calendars for, so the request is not sent
    // at all.
    EXPECT_EQ(requestsTo("GET", "/calendar/google/calendars"), 0);
}

TEST_F(GoogleCalendarRepositoryTest, AnEditMovesTheEventAndAnswersItWithItsNewTime)
{
    const QString account = connectAccount("edit@gmail.example", ordered_json::array({calendar("c1")}),
                                            {{"c1", {timedEvent("e1", DateTime::utc(2026, 12, 19, 9))}}});
    auto repository = events();
    // at(0) throws on an empty window, so a missing event ends the test here.
    GoogleCalendarEvent event = runToEnd(repository.fetchWindow(DateTime::utc(2026, 12, 19), DateTime::utc(2026, 12, 20))).at(0);
    // The event was timed, and this span makes it an all-day event on 21 December. The end is
    // exclusive, hence midnight of the 22nd. The bounds are local because an all-day event is sent
    // as plain dates, with no time or zone.
    const EventSpan span = AllDayEventSpan{DateTime::local(2026, 12, 21), DateTime::local(2026, 12, 22)};
    // Compared as text, so the order of the keys counts too. Passing true gives the "series"
    // scope; building the body sends nothing.
    EXPECT_EQ(eventEditBody(event, span, true).dump(),
              R"({"account_id":")" + account.toStdString() +
                  R"(","calendar_id":"c1","event_id":"e1","start":{"date":"2026-12-21"},"end":{"date":"2026-12-22"},"scope":"series"})");
    const GoogleCalendarEvent moved = runToEnd(repository.editEventTime(event, span, false));
    EXPECT_EQ(moved.start->date, QStringLiteral("2026-12-21"));
    EXPECT_TRUE(moved.updated.has_value());
}

} // namespace
} // namespace quellory::testing
