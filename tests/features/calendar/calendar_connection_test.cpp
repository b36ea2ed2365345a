// Connecting, completing and disconnecting a Google account through the stand-in service.

#include "tests/features/calendar/calendar_service_fixture.h"

#include "features/calendar/calendar_connection.h"
#include "ui/toast/toast_controller.h"

namespace quellory::testing {
namespace {

// The result is taken by value, so it lives in the coroutine's own frame and stays valid until the
// task is awaited. A const reference could refer to a temporary that is already gone.
QCoro::Task<WebAuthResult> answerWith(WebAuthResult result)
{
    co_return result;
}

// The helpers ask container() on each call and hold no reference, which matters because tests here
// replace m_container midway: after that, the toasts, the actions and connect() belong to the new
// container.
class CalendarConnectionTest : public CalendarServiceTest {
protected:
    ToastController &toasts() { return container().notifier(toastControllerProvider); }
    // No current toast gives a null string, which compares equal to an empty one. The outcome
    // table relies on this to say that nothing was shown.
    QString lastToast() { return toasts().current() ? toasts().current()->message : QString(); }

    bool connect(bool forceReauth = false, bool readOnly = false)
    {
        // The task receives pointers to the container and the toast controller, so it is run to
        // its end here, while both exist.
        return runToEnd(connectGoogleCalendar(&container(), {&toasts(), [] { return true; }}, forceReauth, readOnly));
    }
    std::shared_ptr<CalendarIntegrationActions> actions() { return container().read(calendarIntegrationActionsProvider); }
};

TEST_F(CalendarConnectionTest, TheConsentAddressOpensInTheBrowserAndItsCallbackCompletesTheConnection)
{
    QStringList expected;
    // The new container gets the fixture's own client, cache and launcher, so it talks to the same
    // service and m_launcher still records the opened addresses. The added override collects each
    // state that the connection flow announces.
    m_container = std::make_unique<ProviderContainer>(
        m_scheduler, std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                           calendarEventCacheProvider.overrideWithValue(m_cache),
                                           urlLauncherProvider.overrideWithValue(m_launcher),
                                           calendarConnectionExpectedProvider.overrideWithValue(
                                               [&expected](QString state) { expected << state; })});
    // Both flags are set, the first for the forced sign-in and the second for read-only access.
    // The query checked below carries both, and the account made at the end must still be
    // read-only.
    EXPECT_TRUE(connect(true, true));
    ASSERT_EQ(m_launcher->opened.size(), 1);
    EXPECT_EQ(lastToast(), QStringLiteral("Finish signing in, we'll bring you back automatically."));
    EXPECT_EQ(queriesTo("/calendar/google/connect"), QStringList{"read_only=true&force_reauth=true"});
    const QUrl consent(m_launcher->opened[0]);
    // The state announced as expected has to be the one inside the consent address, or the
    // callback could not be matched to the connection that was started.
    EXPECT_EQ(expected, QStringList{QUrlQuery(consent).queryItemValue(QStringLiteral("state"))});

    // No virtual time has passed since the first start, so this attempt meets the guard: it
    // answers false and the count of opened addresses stays at one.
    EXPECT_FALSE(connect()) << "within a second of the hand-off nothing starts";
    EXPECT_EQ(m_launcher->opened.size(), 1);
    m_scheduler.advance(std::chrono::seconds(2));
    EXPECT_TRUE(connect()) << "later the browser gets the new address";
    EXPECT_EQ(m_launcher->opened.size(), 2);

    // The callback comes from the first consent address, although a second one has been opened
    // since. The earlier connection can still be completed.
    const QUrl callback = followCalendarConsent(m_service, consent);
    // Both lists are listened to and loaded before the callback arrives. They are known to be
    // empty at that point, so the single account and calendar seen later can come only from a new
    // fetch.
    auto accountsSub = container().listen(googleCalendarAccountsProvider, [](const auto &, const auto &) {});
    auto calendarsSub = container().listen(googleCalendarsListProvider, [](const auto &, const auto &) {});
    // Waiting until neither list is loading also guards the lines below, which use valueOrNull()
    // without testing it for null.
    ASSERT_TRUE(settle([&] {
        return !container().read(googleCalendarAccountsProvider).isLoading() &&
               !container().read(googleCalendarsListProvider).isLoading();
    }));
    EXPECT_TRUE(container().read(googleCalendarAccountsProvider).valueOrNull()->empty());
    EXPECT_TRUE(container().read(googleCalendarsListProvider).valueOrNull()->empty());
    runToEnd(handleCalendarConnectCallback(actions(), &toasts(), callback));
    EXPECT_EQ(lastToast(), QString::fromLatin1(calendarConnectedText));
    // The list passes through a reload here, so the condition checks for loading, then for a
    // value, and only then looks at the size.
    ASSERT_TRUE(settle([&] {
        const auto accounts = container().read(googleCalendarAccountsProvider);
        return !accounts.isLoading() && accounts.valueOrNull() && accounts.valueOrNull()->size() == 1;
    })) << "the account providers are fetched again";
    EXPECT_TRUE(container().read(googleCalendarAccountsProvider).valueOrNull()->at(0).readOnly);
    EXPECT_TRUE(settle([&] {
        const auto calendars = container().read(googleCalendarsListProvider);
        return !calendars.isLoading() && calendars.valueOrNull() && calendars.valueOrNull()->size() == 1;
    })) << "the new account's calendars are listed without a restart";
}

// Each row gives what the sheet reports, what connect() answers, which toast appears and whether
// another start is accepted straight away. A cancelled sheet and an access_denied callback both
// count as handled and stay silent, since the user made that choice. A code without a state and a
// code with a made-up state fail with different texts.
TEST_F(CalendarConnectionTest, OutcomesOfTheSheetAndOfItsCallbackAddress)
{
    const struct {
        WebAuthResult result;
        bool answer;
        QString toast;
        bool mayRetryAtOnce;
    } outcomes[] = {
        {WebAuthResult::of(WebAuthResult::Kind::failed), false, QStringLiteral("Could not open Google to connect your calendar."), true},
        {WebAuthResult::of(WebAuthResult::Kind::alreadyOpen), false,
         QStringLiteral("Another sign-in window is already open. Close it and try again."), false},
        {WebAuthResult::of(WebAuthResult::Kind::cancelled), true, QString(), true},
        {WebAuthResult::completed(QUrl(QStringLiteral("quellory://calendar/google/callback?code=c"))), true,
         QStringLiteral("Google did not connect your calendar. Try again."), true},
        {WebAuthResult::completed(QUrl(QStringLiteral("quellory://calendar/google/callback?error=access_denied"))), true,
         QString(), true},
        {WebAuthResult::completed(QUrl(QStringLiteral("quellory://calendar/google/callback?code=c&state=s"))), true,
         QStringLiteral("That connection didn't go through. Connect again."), true},
    };
    for (const auto &c : outcomes) {
        SCOPED_TRACE(c.toast.toStdString());
        // A new container for each row gives it fresh toasts and a fresh guard, so the toast or
        // the held guard of one outcome cannot leak into the next. The opener override returns the
        // row's result at once, with no browser involved.
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler, std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                               calendarEventCacheProvider.overrideWithValue(m_cache),
                                               calendarConsentOpenerProvider.overrideWithValue(
                                                   [result = c.result](QUrl) { return answerWith(result); })});
        EXPECT_EQ(connect(), c.answer);
        EXPECT_EQ(lastToast(), c.toast);
        // Time does not advance after connect(), so true here means that the outcome itself
        // released the guard, not that the one-second wait ran out. An already open window is the
        // one outcome that keeps it held.
        EXPECT_EQ(actions()->tryBeginConnect(), c.mayRetryAtOnce);
    }
}

TEST_F(CalendarConnectionTest, ARefusedConsentRequestReleasesTheGuard)
{
    // Without a count, the fault hits a single request. That is why the second connect() below
    // gets through to the service.
    fail("GET", "/calendar/google/connect", FaultKind::BadRequest);
    EXPECT_FALSE(connect());
    EXPECT_FALSE(lastToast().isEmpty());
    EXPECT_TRUE(m_launcher->opened.isEmpty());
    // Again no time has passed, so the refusal must have released the guard, unlike a successful
    // hand-off, which blocks further starts for a second.
    EXPECT_TRUE(connect()) << "the next click may start at once";
}

TEST_F(CalendarConnectionTest, FailureTextsOfARefusedCompletion)
{
    // Builds the kind of error the service's refusal becomes. A null reason leaves the error's
    // data unset, which stands for a reply without a usable body.
    const auto refusal = [](std::optional<int> status, const char *reason) {
        ApiError error(QStringLiteral("refused"));
        error.statusCode = status;
        if (reason)
            error.data = Json{{"reason", reason}};
        return std::make_exception_ptr(error);
    };
    ApiError offline(QStringLiteral("No internet connection."));
    offline.isNetworkFailure = true;
    // A known reason picks its own text, and a 401 without one reads like an expired code. A
    // reason with no text for connecting, such as only_sign_in_method, ends in the general text,
    // as do a bare 500 and an exception that is no ApiError.
    const struct {
        std::exception_ptr error;
        const char *text;
    } cases[] = {
        {refusal(401, nullptr), "That connection didn't go through. Connect again."},
        {refusal(400, "code_expired"), "That connection didn't go through. Connect again."},
        {refusal(400, "account_mismatch"), "Another Quellory account started this connection. Connect again from this one."},
        {refusal(400, "scope_missing"), "Google didn't give Quellory access to your calendars. Connect again and allow calendar access."},
        {refusal(502, "provider_unavailable"), "Couldn't reach Google. Try again in a minute."},
        {refusal(409, "identity_taken"), "This Google account is already connected to another Quellory account."},
        {refusal(409, "account_has_other_identity"), "This account is already connected to a different Google account. Disconnect it first."},
        {refusal(400, "only_sign_in_method"), "Google Calendar didn't connect. Try again."},
        {refusal(500, nullptr), "Google Calendar didn't connect. Try again."},
        {std::make_exception_ptr(std::runtime_error("boom")), "Google Calendar didn't connect. Try again."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(googleConnectFailureText(c.error), QString::fromUtf8(c.text));
    // Compared by inequality because the wording for a lost connection is decided elsewhere. What
    // matters here is that it does not fall through to the general text.
    EXPECT_NE(googleConnectFailureText(std::make_exception_ptr(offline)), QStringLiteral("Google Calendar didn't connect. Try again."))
        << "a lost connection says so in its own words";
}

TEST_F(CalendarConnectionTest, DisconnectingForgetsTheCachedWindows)
{
    const QString account = connectAccount("gone@gmail.example", ordered_json::array({calendar("c1")}));
    const EventWindow window = localDaysWindow(m_today, 1);
    // An empty window is written on purpose: reading it back would give an empty list, not
    // nullopt. The nullopt below therefore proves that the entry is gone and not merely empty.
    runToEnd(m_cache->write(window.start, window.end, {}, m_store->generation()));
    runToEnd(actions()->disconnect(account));
    EXPECT_EQ(runToEnd(m_cache->read(window.start, window.end)), std::nullopt);
    EXPECT_TRUE(runToEnd(connection().listAccounts()).empty());

    // The account was removed by the first call, so the same identifier is now unknown to the
    // service and its refusal reaches the caller as an ApiError.
    EXPECT_THROW(runToEnd(actions()->disconnect(account)), ApiError) << "an unknown account is refused";
}

} // namespace
} // namespace quellory::testing
