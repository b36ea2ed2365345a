#include "core/api/api_providers.h"
#include "core/services/usage/analytics_logger.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class AnalyticsLoggerProviderTest : public ::testing::Test, protected ClientFixture {
protected:
    ProviderContainer container{scheduler, {fakeAuthOverride(), apiClientProvider.overrideWithValue(client)}};
    // Keeps the provider watched, as the root view does.
    ProviderSubscription<std::shared_ptr<AnalyticsLogger>> watcher = container.listen(
        analyticsLoggerProvider, [](const auto &, const auto &) {}, ListenOptions{});

    std::shared_ptr<AnalyticsLogger> logger() { return container.read(analyticsLoggerProvider); }
};

TEST_F(AnalyticsLoggerProviderTest, ExistsOnlyForASignedInUserWithAnAccessToken)
{
    const User user = testUser(QStringLiteral("u1"));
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
    for (const auto &c : cases) {
        setAuth(container, c.state);
        EXPECT_EQ(logger() != nullptr, c.exists) << c.name;
    }
}

TEST_F(AnalyticsLoggerProviderTest, SignOutAndUserChangeDisposeTheLoggerAndDropItsEvents)
{
    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    const auto first = logger();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->queuedCount(), 1u); // the session start

    // A token refresh keeps the same user: same logger.
    AuthState refreshed = signedInAs(testUser(QStringLiteral("u1")));
    refreshed.accessToken = QStringLiteral("rotated");
    setAuth(container, refreshed);
    EXPECT_EQ(logger(), first);

    setAuth(container, signedInAs(testUser(QStringLiteral("u2"))));
    const auto second = logger();
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(first->queuedCount(), 0u);

    setAuth(container, AuthState::signedOut());
    EXPECT_EQ(logger(), nullptr);
    EXPECT_TRUE(second->isDisposed());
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
    int n = 0;
    for (const auto &c : cases) {
        container.notifier(appLifecycleStateProvider).set(c.state);
        setAuth(container, signedInAs(testUser(QStringLiteral("user%1").arg(++n))));
        ASSERT_TRUE(logger());
        EXPECT_EQ(logger()->queuedCount(), c.queued) << int(c.state);
        EXPECT_EQ(logger()->sessionOpen(), c.queued == 1);
    }
}

TEST_F(AnalyticsLoggerProviderTest, UnwatchedLoggerIsDisposed)
{
    setAuth(container, signedInAs(testUser(QStringLiteral("u1"))));
    const auto kept = logger();
    watcher.close();
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(analyticsLoggerProvider));
    EXPECT_TRUE(kept->isDisposed());
}

} // namespace
} // namespace quellory
