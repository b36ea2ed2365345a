/*
 * Checks how the analytics logger and the click logger come and go with the auth state and the app
 * lifecycle, and what becomes of their queued events. Tests push states into one container through
 * setAuth, read the provider again, and compare the logger they get with one they kept from
 * before. Time runs on a virtual scheduler and requests end in a fake transport, so a test can
 * tell events that are still queued, dropped or sent apart without a network.
 */
#include "core/api/api_providers.h"
#include "core/services/usage/analytics_logger.h"
#include "core/services/usage/interactions_logger.h"
#include "core/items/lookups/item_lookups.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// ClientFixture is a base and not a member because bases are built first and destroyed last: the
// container below takes its scheduler and client, which must exist before it and outlive it.
class AnalyticsLoggerProviderTest : public ::testing::Test, protected ClientFixture {
protected:
    ProviderContainer container{scheduler, {fakeAuthOverride(), apiClientProvider.overrideWithValue(client)}};
    // Keeps the provider watched, as the root view does.
    ProviderSubscription<std::shared_ptr<AnalyticsLogger>> watcher = container.listen(
        analyticsLoggerProvider, [](const auto &, const auto &) {}, ListenOptions{});

    // Reads the provider anew on each call, so after a setAuth it gives the current logger, or
    // null when there is none.
    std::shared_ptr<AnalyticsLogger> logger() { return container.read(analyticsLoggerProvider); }
};

TEST_F(AnalyticsLoggerProviderTest, ExistsOnlyForASignedInUserWithAnAccessToken)
{
    const User user = testUser(QStringLiteral("u1"));
    // Both half-complete states start from a full sign-in and lose one part, so a null logger can
    // be blamed on that part alone.
    AuthState withoutToken = signedInAs(user);
    withoutToken.accessToken.reset();
    AuthState withoutUser = signedInAs(user);
    withoutUser.user.reset();
    const struct {
        const char *name;
        AuthState state;
        bool exists;
    } cases[] = {
        {"unknown", AuthState::initial(), false},
        {"signed out", AuthState::signedOut(), false},
        {"authenticated without token", withoutToken, false},
        {"authenticated without user", withoutUser, false},
        {"signed in", signedInAs(user), true},
    };
    // One container walks through the states in order. The signed-in case comes last, so the null
    // results before it are not left over from a disposed logger.
    for (const auto &c : cases) {
        setAuth(container, c.state);
        EXPECT_EQ(logger() != nullptr, c.exists) << c.name;
    }
}

TEST_F(AnalyticsLoggerProviderTest, SignOutAndUserChangeDisposeTheLoggerAndDropItsEvents)
{
    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    // Holding the pointer keeps the object alive after the provider has let go of it, which is
    // what allows the disposal checks further down.
    const auto first = logger();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->queuedCount(), 1u); // the session start

    // A token refresh keeps the same user: same logger.
    AuthState refreshed = signedInAs(testUser(QStringLiteral("u1")));
    refreshed.accessToken = QStringLiteral("rotated");
    setAuth(container, refreshed);
    EXPECT_EQ(logger(), first);

    // Another user id, unlike another token, replaces the logger. The old one is disposed and its
    // queued session start goes from 1 event to 0.
    setAuth(container, signedInAs(testUser(QStringLiteral("u2"))));
    const auto second = logger();
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(first->queuedCount(), 0u);

    setAuth(container, AuthState::signedOut());
    EXPECT_EQ(logger(), nullptr);
    EXPECT_TRUE(second->isDisposed());
    // Lets everything still scheduled run, so the empty request list shows that neither user's
    // session start was uploaded later.
    scheduler.runUntilIdle();
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(AnalyticsLoggerProviderTest, StartsTheSessionOnlyWhenResumed)
{
    const struct {
        AppLifecycleState state;
        std::size_t queued;
    } cases[] = {{AppLifecycleState::resumed, 1},
                 {AppLifecycleState::inactive, 0},
                 {AppLifecycleState::hidden, 0},
                 {AppLifecycleState::paused, 0}};
    // Gives each case its own user, user1 to user4. With a repeated id the logger of the case
    // before would be kept, along with its queue.
    int n = 0;
    for (const auto &c : cases) {
        // The lifecycle state has to be set before the sign-in, since the new logger looks at it
        // to decide whether a session starts.
        container.notifier(appLifecycleStateProvider).set(c.state);
        setAuth(container, signedInAs(testUser(QStringLiteral("user%1").arg(++n))));
        ASSERT_TRUE(logger());
        EXPECT_EQ(logger()->queuedCount(), c.queued) << int(c.state);
        EXPECT_EQ(logger()->sessionOpen(), c.queued == 1);
    }
}

// What the logger queued must wait for its batch even when no view holds it: only a sign-out (or
// another user) ends it.
TEST_F(AnalyticsLoggerProviderTest, LoggerOutlivesItsListenersUntilTheUserChanges)
{
    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    const auto kept = logger();
    // Closes the fixture's subscription; the microtasks that follow give the container its chance
    // to drop an unwatched provider.
    watcher.close();
    scheduler.runMicrotasks();
    EXPECT_EQ(logger(), kept);
    EXPECT_FALSE(kept->isDisposed());
    EXPECT_EQ(kept->queuedCount(), 1u);
    setAuth(container, AuthState::signedOut());
    EXPECT_EQ(logger(), nullptr);
    EXPECT_TRUE(kept->isDisposed());
}

TEST_F(AnalyticsLoggerProviderTest, ClickLoggerFollowsTheUserIdentifierAlsoWhenSignedOut)
{
    // Stays open for the whole test, so a change of logger below comes from the auth state and not
    // from a missing listener.
    ProviderSubscription<std::shared_ptr<InteractionsLogger>> clicks = container.listen(
        interactionsLoggerProvider, [](const auto &, const auto &) {}, ListenOptions{});
    const auto signedOut = container.read(interactionsLoggerProvider);
    ASSERT_TRUE(signedOut) << "link clicks are kept while nobody is signed in too";

    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    const auto first = container.read(interactionsLoggerProvider);
    EXPECT_NE(first, signedOut);
    EXPECT_TRUE(signedOut->isDisposed());
    // This logger queues no session start of its own, so one click makes a count of exactly 1
    // after the token refresh.
    logLinkClick(*first, QStringLiteral("link-1"));

    AuthState refreshed = signedInAs(testUser(QStringLiteral("u1")));
    refreshed.accessToken = QStringLiteral("rotated");
    setAuth(container, refreshed);
    EXPECT_EQ(container.read(interactionsLoggerProvider), first) << "a token refresh keeps the user";
    EXPECT_EQ(first->queuedCount(), 1u);

    setAuth(container, signedInAs(testUser(QStringLiteral("u2"))));
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(first->queuedCount(), 0u);
    // A virtual minute gives a delayed upload time to start before the requests are counted.
    scheduler.advance(std::chrono::minutes(1));
    EXPECT_EQ(transport->requestCount(HttpMethod::post, QString::fromLatin1(InteractionsLogger::kEndpoint)), 0u)
        << "a disposed logger's clicks are dropped, not sent";
}

// Pause, 15 minutes hidden and quit: the session's end and the clicks go out together, and the
// caller (the quit step) learns when both are done.
TEST_F(AnalyticsLoggerProviderTest, PendingBatchesFlushTogetherOnlyWhileSignedIn)
{
    ProviderSubscription<std::shared_ptr<InteractionsLogger>> clicks = container.listen(
        interactionsLoggerProvider, [](const auto &, const auto &) {}, ListenOptions{});
    const QString eventsPath = QString::fromLatin1(AnalyticsLogger::kEndpoint);
    const QString clicksPath = QString::fromLatin1(InteractionsLogger::kEndpoint);
    // Held answers keep both uploads open until the test releases them, which makes the state
    // between the two completions visible.
    transport->on(HttpMethod::post, eventsPath, FakeTransport::Answer::json(nlohmann::ordered_json::object()).held());
    transport->on(HttpMethod::post, clicksPath, FakeTransport::Answer::json(nlohmann::ordered_json::object()).held());

    logLinkClick(*container.read(interactionsLoggerProvider), QStringLiteral("before sign-in"));
    // Signed out, the returned future is ready at once although a click is queued, so a caller
    // that waits for it is not held up.
    EXPECT_TRUE(flushPendingEventBatches(container).isReady());
    scheduler.runMicrotasks();
    EXPECT_TRUE(transport->requests().empty()) << "signed out, nothing is flushed";

    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    logLinkClick(*container.read(interactionsLoggerProvider), QStringLiteral("link-1"));
    SharedFuture<> flushed = flushPendingEventBatches(container);
    // No scheduler step lies between the flush and these counts: both posts are made within the
    // call itself.
    EXPECT_EQ(transport->requestCount(HttpMethod::post, eventsPath), 1u);
    EXPECT_EQ(transport->requestCount(HttpMethod::post, clicksPath), 1u) << "both uploads start at once";
    EXPECT_FALSE(logger()->sessionOpen());
    // Nothing was sent before the flush, so the front request is the first one it made, the
    // analytics batch.
    const auto &events = transport->requests().front();
    const auto types = std::get<JsonBody>(events.body).value.at("events");
    // The flush closes the session before it uploads: the start queued at sign-in and the new end
    // travel in one body, in that order.
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].at("event_type"), "session_started");
    EXPECT_EQ(types[1].at("event_type"), "session_ended");

    transport->releaseNext();
    EXPECT_FALSE(flushed.isReady()) << "one upload still runs";
    transport->releaseNext();
    EXPECT_TRUE(flushed.isReady());
}

} // namespace
} // namespace quellory
