/*
 * Checks a scheduler whose clock moves only when a test calls advance() or runUntilIdle(), so
 * hours pass at once and times can be compared exactly. Due callbacks run inside those calls, with
 * now() set to their own due time, and results can be read on the next line. Times are taken
 * relative to a `start` read first, so no test depends on where the clock begins.
 */
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

TEST(VirtualScheduler, RunsMicrotasksFirstThenTimersInDueOrderWithExactNow)
{
    VirtualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::string> order;
    std::vector<Duration> seenAt;
    // Started before the 10 s timer, so the expected order shows sorting by due time, not by
    // start.
    auto thirty = scheduler.singleShot(30s, [&] {
        order.push_back("30s");
        seenAt.push_back(scheduler.now() - start);
    });
    auto ten = scheduler.singleShot(10s, [&] {
        order.push_back("10s");
        seenAt.push_back(scheduler.now() - start);
    });
    scheduler.microtask([&] { order.push_back("micro1"); });
    scheduler.microtask([&] { order.push_back("micro2"); });

    scheduler.advance(60s);

    EXPECT_EQ(order, (std::vector<std::string>{"micro1", "micro2", "10s", "30s"}));
    EXPECT_EQ(seenAt, (std::vector<Duration>{10s, 30s}));
    // advance() moves the clock the full 60 s, past the last timer at 30 s.
    EXPECT_EQ(scheduler.now() - start, Duration(60s));
}

TEST(VirtualScheduler, CancelledTimerNeverRuns)
{
    VirtualScheduler scheduler;
    bool ran = false;
    auto timer = scheduler.singleShot(5s, [&] { ran = true; });
    // Stops one second short of the due time; the next advance goes to 14 s, well past it.
    scheduler.advance(4s);
    timer.cancel();
    scheduler.advance(10s);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(timer.isActive());
}

TEST(VirtualScheduler, PeriodicTimerRunsAtEachIntervalUntilCancelled)
{
    VirtualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<Duration> seenAt;
    // Declared on its own so that the callback can cancel the timer through this variable while it
    // runs.
    Timer timer;
    timer = scheduler.periodic(3s, [&] {
        seenAt.push_back(scheduler.now() - start);
        if (seenAt.size() == 4)
            timer.cancel();
    });
    scheduler.advance(10s);
    EXPECT_EQ(seenAt, (std::vector<Duration>{3s, 6s, 9s}));
    // Goes on to 20 s. The run at 12 s is the fourth and cancels the timer, so those at 15 s and
    // 18 s never come.
    scheduler.advance(10s);
    EXPECT_EQ(seenAt, (std::vector<Duration>{3s, 6s, 9s, 12s}));
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST(VirtualScheduler, TimersStartedInsideACallbackAtTheSameInstantRunInTheSameAdvance)
{
    VirtualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::string> order;
    std::vector<Timer> timers;
    timers.push_back(scheduler.singleShot(5s, [&] {
        order.push_back("outer");
        scheduler.microtask([&] { order.push_back("micro"); });
        // The handle is stored because dropping it would cancel the timer. Its zero delay makes it
        // due at 5 s too, but it started last and so runs behind the sibling.
        timers.push_back(scheduler.singleShot(
            0s, [&] { order.push_back("inner at " + std::to_string((scheduler.now() - start) / 1s)); }));
    }));
    timers.push_back(scheduler.singleShot(5s, [&] { order.push_back("sibling"); }));

    scheduler.advance(5s);

    // The sibling was due at the same instant and started earlier; the microtask comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "micro", "sibling", "inner at 5"}));
}

TEST(VirtualScheduler, SleepInsideACoroutineFollowsVirtualTime)
{
    VirtualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<Duration> wokeAt;
    auto sleeper = [](VirtualScheduler *s, TimePoint start,
                      std::vector<Duration> *wokeAt) -> QCoro::Task<int> {
        for (int i = 0; i < 3; ++i) {
            // Each sleep counts from the instant the last one ended. After advance(3s) the
            // coroutine woke at 2 s, so it is next due at 4 s, not at 5 s.
            co_await s->sleep(2s);
            wokeAt->push_back(s->now() - start);
        }
        co_return 3;
    };
    auto task = sleeper(&scheduler, start, &wokeAt);
    scheduler.advance(3s);
    EXPECT_EQ(wokeAt, (std::vector<Duration>{2s}));
    EXPECT_FALSE(task.isReady());
    // Reaches 6 s: the wake-up at 4 s starts a sleep that ends at 6 s, still within this advance.
    scheduler.advance(3s);
    EXPECT_EQ(wokeAt, (std::vector<Duration>{2s, 4s, 6s}));
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(QCoro::waitFor(task), 3);
}

TEST(VirtualScheduler, RunUntilIdleStopsAtTheLastTimerOrTheLimit)
{
    VirtualScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::string> order;
    auto late = scheduler.singleShot(1h, [&] { order.push_back("1h"); });
    auto early = scheduler.singleShot(1min, [&] {
        order.push_back("1min");
        // Started at 1 min, so due at 2 min, and released since no handle is kept.
        scheduler.singleShot(1min, [&] { order.push_back("2min"); }).release();
    });
    scheduler.microtask([&] { order.push_back("micro"); });

    // The limit leaves the 1 h timer pending.
    scheduler.runUntilIdle(30min);
    EXPECT_EQ(order, (std::vector<std::string>{"micro", "1min", "2min"}));
    EXPECT_EQ(scheduler.now() - start, Duration(2min)) << "time stops at the last timer run";
    EXPECT_EQ(scheduler.pendingTimers(), 1u);

    // Without a limit the clock jumps on to the remaining timer, which is still due 1 h after
    // `start`, not 1 h after the first run ended.
    scheduler.runUntilIdle();
    EXPECT_EQ(order.back(), "1h");
    EXPECT_EQ(scheduler.now() - start, Duration(1h));
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}
