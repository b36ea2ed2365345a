/*
 * Checks the navigation helpers against a real router over the application's route table: going
 * back or to a fallback, finding the path of the page around a view, and waiting until the router
 * has left the splash. The wait is a detached coroutine on a virtual scheduler, so a test moves
 * the router or the clock and then reads a shared flag to see whether the wait has ended.
 */
#include "app/navigation/route_helpers.h"

#include "platform/async/detach.h"
#include "platform/async/scheduler.h"

#include "test_router.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

TEST(RouteHelpersTest, PopOrGoPopsOrFallsBackOrStays)
{
    const struct {
        const char *name;
        QStringList pushed; // pushed after starting at /tasks/today
        std::optional<QString> fallback;
        PopOrGoResult result;
        QString location;
        // Entries left on the stack afterwards: two pushes over the start page make 3, and one pop
        // leaves 2.
        std::size_t depth;
    } cases[] = {
        {"history, no fallback", {"/tasks/t1"}, std::nullopt, PopOrGoResult::popped, "/tasks/today", 1},
        {"history wins over fallback",
         {"/tasks/t1", "/notes/n1"},
         "/settings",
         PopOrGoResult::popped,
         "/tasks/t1",
         2},
        {"no history, fallback", {}, "/settings", PopOrGoResult::wentToFallback, "/settings", 1},
        {"no history, no fallback", {}, std::nullopt, PopOrGoResult::nothing, "/tasks/today", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto router = testing::makeAppRouter();
        for (const QString &location : c.pushed)
            router->push(location);
        // Location and depth could look the same if the page were swapped for a new one at the
        // same path; the key tells the two apart.
        const QString keyBefore = router->current().page.key;
        EXPECT_EQ(popOrGo(*router, c.fallback), c.result);
        EXPECT_EQ(router->location(), c.location);
        EXPECT_EQ(router->stack().size(), c.depth);
        if (c.result == PopOrGoResult::nothing) {
            EXPECT_EQ(router->current().page.key, keyBefore) << "the page is left as it is";
        }
    }
}

TEST(RouteHelpersTest, PopOrGoFromADeepPageWithFallbackReplacesTheHistoryOnlyWhenNothingPops)
{
    // Starting at a deep location puts nothing beneath it, so the fallback is taken. That canPop()
    // is false afterwards shows the fallback replaced the task page and was not pushed over it.
    auto router = testing::makeAppRouter(QStringLiteral("/tasks/t1"));
    EXPECT_EQ(popOrGo(*router, QStringLiteral("/tasks/today")), PopOrGoResult::wentToFallback);
    EXPECT_EQ(router->location(), QStringLiteral("/tasks/today"));
    EXPECT_FALSE(router->canPop());
}

TEST(RouteHelpersTest, CurrentRouteLocationIsThePathOfTheEnclosingPage)
{
    auto router = testing::makeAppRouter(QStringLiteral("/calendar"));
    router->push(QStringLiteral("/habits/h1?day=2025-03-01"));
    router->push(QStringLiteral("/notes/n1?mention=m1"));
    const auto &stack = router->stack();
    EXPECT_EQ(currentRouteLocation(*router, stack[0].page.key), QStringLiteral("/calendar"));
    // The query is left out of the answer: /habits/h1?day=2025-03-01 is reported as /habits/h1.
    EXPECT_EQ(currentRouteLocation(*router, stack[1].page.key), QStringLiteral("/habits/h1"));
    EXPECT_EQ(currentRouteLocation(*router, stack[2].page.key), QStringLiteral("/notes/n1"));
    // The bottom entry answers to two keys: its page key gives /calendar, its shell page's key
    // gives the location on top.
    ASSERT_TRUE(stack[0].shellPage);
    EXPECT_EQ(currentRouteLocation(*router, stack[0].shellPage->key), QStringLiteral("/notes/n1"))
        << "a view of the shell follows the shell's topmost page";
    EXPECT_THROW(currentRouteLocation(*router, QStringLiteral("no-such-page")), std::logic_error);
}

class SplashWaitTest : public ::testing::Test {
protected:
    // Starts the wait and reports whether it has completed so far.
    void start(Router &router)
    {
        // Each wait gets its own flag, so an earlier one that is still running cannot mark this
        // one as done.
        m_done = std::make_shared<bool>(false);
        detach(run(router, m_scheduler, m_done), QStringLiteral("splash wait"));
    }
    bool done() const { return *m_done; }

    // The coroutine holds the scheduler by reference. As a fixture member it outlives the router
    // local to each test body, whose destruction ends a wait that is still pending.
    VirtualScheduler m_scheduler;

private:
    // Static, so the coroutine does not depend on the fixture's `this`. The shared pointer is
    // copied into the coroutine frame and keeps the flag alive as long as the wait; the router and
    // scheduler are only references.
    static QCoro::Task<> run(Router &router, Scheduler &scheduler, std::shared_ptr<bool> done)
    {
        co_await waitUntilPastSplash(router, scheduler);
        *done = true;
    }

    std::shared_ptr<bool> m_done;
};

TEST_F(SplashWaitTest, CompletesAtOnceWhenAlreadyPastTheSplash)
{
    auto router = testing::makeAppRouter(QStringLiteral("/login"));
    start(*router);
    EXPECT_TRUE(done());
    EXPECT_EQ(m_scheduler.pendingTimers(), 0u);
}

TEST_F(SplashWaitTest, CompletesOnTheFirstChangeAwayFromTheSplashAndStopsListening)
{
    auto router = testing::makeAppRouter(QStringLiteral("/"));
    start(*router);
    EXPECT_FALSE(done());
    router->go(QStringLiteral("/?again=1"));
    EXPECT_FALSE(done()) << "still the splash path";
    router->go(QStringLiteral("/tasks/today"));
    EXPECT_TRUE(done());
    EXPECT_EQ(m_scheduler.pendingTimers(), 0u) << "the time limit is cancelled";
}

TEST_F(SplashWaitTest, GivesUpSilentlyAfterTenSeconds)
{
    auto router = testing::makeAppRouter(QStringLiteral("/"));
    start(*router);
    // The limit is pinned to the millisecond: at 9999 the wait still runs, at 10000 it is over.
    m_scheduler.advance(std::chrono::milliseconds(9999));
    EXPECT_FALSE(done());
    m_scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(done());
    router->go(QStringLiteral("/tasks/today")); // a late change finds nobody listening
}

TEST_F(SplashWaitTest, EndsWhenTheRouterGoesAway)
{
    auto router = testing::makeAppRouter(QStringLiteral("/"));
    start(*router);
    // Drops the test's only owning pointer while the wait is suspended; the wait must then finish
    // and take its timer with it.
    router.reset();
    EXPECT_TRUE(done());
    EXPECT_EQ(m_scheduler.pendingTimers(), 0u);
}

} // namespace
} // namespace quellory
