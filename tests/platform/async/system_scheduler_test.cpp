/*
 * Runs SystemScheduler's timers, microtasks, sleep and yield on the Qt event loop and against the
 * wall clock. The tests queue callbacks that write to locals by reference; these run only once
 * qWaitFor, qWait or QCoro::waitFor turns the loop. A timer lives as long as its handle unless
 * release() detaches it, so handles are kept in variables even where nothing reads them. That
 * something does not run is shown by letting a later witness timer fire or a fixed time pass.
 */
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

// Real QTimers and the real event loop; delays are short and assertions allow for a loaded machine.

TEST(SystemScheduler, SingleShotRunsOnceNotBeforeItsDelay)
{
    SystemScheduler scheduler;
    QElapsedTimer elapsed;
    elapsed.start();
    int runs = 0;
    // Starts below any real reading, so a time that was never recorded fails the check on the
    // delay.
    qint64 firedAfterMs = -1;
    auto timer = scheduler.singleShot(30ms, [&] {
        ++runs;
        firedAfterMs = elapsed.elapsed();
    });
    EXPECT_TRUE(timer.isActive());
    // The 5000 ms only bound a failing run; the wait ends as soon as the condition holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    // Longer than the 30 ms delay, so a timer that wrongly repeated would show up as a second run.
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);
    // One millisecond of slack for rounding between the timer and the elapsed clock.
    EXPECT_GE(firedAfterMs, 29);
    EXPECT_FALSE(timer.isActive());
}

TEST(SystemScheduler, PeriodicRepeatsUntilCancelled)
{
    SystemScheduler scheduler;
    int runs = 0;
    auto timer = scheduler.periodic(5ms, [&] { ++runs; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs >= 3; }, 5000));
    timer.cancel();
    // Read after the cancel instead of assuming 3, as a loaded machine may have fitted in more
    // runs. The 40 ms that follow have room for about eight further periods.
    const int atCancel = runs;
    QTest::qWait(40);
    EXPECT_EQ(runs, atCancel);
}

TEST(SystemScheduler, CancelledOrDroppedTimerNeverRuns)
{
    SystemScheduler scheduler;
    bool cancelledRan = false;
    bool droppedRan = false;
    bool witnessRan = false;
    auto cancelled = scheduler.singleShot(10ms, [&] { cancelledRan = true; });
    scheduler.singleShot(10ms, [&] { droppedRan = true; }); // handle dropped at once
    // Due 30 ms after the other two, so once it has run they have had their chance.
    auto witness = scheduler.singleShot(40ms, [&] { witnessRan = true; });
    cancelled.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return witnessRan; }, 5000));
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(droppedRan);
}

TEST(SystemScheduler, MicrotasksRunBeforeTimersIncludingThoseQueuedWhileDraining)
{
    SystemScheduler scheduler;
    std::vector<std::string> order;
    // The nested microtask joins the end of the queue, behind "micro2", which the test body queued
    // before the loop turned.
    scheduler.microtask([&] {
        order.push_back("micro1");
        scheduler.microtask([&] { order.push_back("micro from micro"); });
    });
    // Both zero timers are due together, yet the microtask queued here runs between them: the
    // queue is drained before each timer, not once per batch.
    auto zero = scheduler.singleShot(0ms, [&] {
        order.push_back("timer");
        scheduler.microtask([&] { order.push_back("micro from timer"); });
    });
    auto zero2 = scheduler.singleShot(0ms, [&] { order.push_back("timer2"); });
    scheduler.microtask([&] { order.push_back("micro2"); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 6; }, 5000));
    EXPECT_EQ(order, (std::vector<std::string>{"micro1", "micro2", "micro from micro", "timer",
                                               "micro from timer", "timer2"}));
}

// A microtask that runs ahead of a due timer may cancel it (an item taken down with its timer): the
// timer then does not run, whether single or repeating.
TEST(SystemScheduler, ATimerCancelledByTheMicrotasksAheadOfItDoesNotRun)
{
    for (const bool repeating : {false, true}) {
        SCOPED_TRACE(repeating ? "periodic" : "single shot");
        SystemScheduler scheduler;
        bool cancelledRan = false;
        // Declared ahead of `first`, whose callback reaches it by reference and runs only after
        // the assignment below.
        Timer cancelled;
        // The cancel comes from a microtask, not from the timer callback, so it lands when
        // `cancelled` is already due and next in line.
        auto first = scheduler.singleShot(0ms, [&] { scheduler.microtask([&] { cancelled.cancel(); }); });
        cancelled = repeating ? scheduler.periodic(0ms, [&] { cancelledRan = true; })
                              : scheduler.singleShot(0ms, [&] { cancelledRan = true; });
        bool witnessRan = false;
        auto witness = scheduler.singleShot(30ms, [&] { witnessRan = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return witnessRan; }, 5000));
        EXPECT_FALSE(cancelledRan);
    }
}

TEST(SystemScheduler, SleepAndYieldInACoroutine)
{
    SystemScheduler scheduler;
    QElapsedTimer elapsed;
    elapsed.start();
    QCoro::waitFor(scheduler.sleep(20ms));
    EXPECT_GE(elapsed.elapsed(), 19);

    std::vector<std::string> order;
    auto hop = [](Scheduler *s, std::vector<std::string> *order) -> QCoro::Task<> {
        order->push_back("before");
        // Everything before this ran inside the call to hop(); the rest needs a loop turn, which
        // leaves "caller" in between.
        co_await s->yield();
        order->push_back("after");
    };
    auto task = hop(&scheduler, &order);
    order.push_back("caller");
    QCoro::waitFor(task);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "caller", "after"}));
}

TEST(SystemScheduler, DestroyedSchedulerRunsNothingMore)
{
    bool ran = false;
    {
        SystemScheduler scheduler;
        scheduler.microtask([&] { ran = true; });
        // Without release() the dropped handle would cancel the timer, and the test would show
        // nothing about the scheduler's end.
        scheduler.singleShot(0ms, [&] { ran = true; }).release();
    }
    QTest::qWait(20);
    EXPECT_FALSE(ran);
}

TEST(SystemScheduler, ADestroyedSchedulerTakesItsTimersWithItWithoutTheEventLoop)
{
    // Each callback holds a token; the token is gone once the timer that holds the callback is.
    // No event loop runs between cancelling and destroying: a window closing with a request in
    // flight cancels its time-outs and is gone before the loop turns again.
    auto cancelledToken = std::make_shared<int>(0);
    auto pendingToken = std::make_shared<int>(0);
    auto releasedToken = std::make_shared<int>(0);
    std::weak_ptr<int> cancelled = cancelledToken;
    std::weak_ptr<int> pending = pendingToken;
    std::weak_ptr<int> released = releasedToken;
    {
        SystemScheduler scheduler;
        // Moving the token in makes the callback its sole owner, so the weak pointer expires
        // exactly when the callback is destroyed. One hour rules out that the timer fires and
        // frees it that way.
        auto cancelledTimer = scheduler.singleShot(1h, [token = std::move(cancelledToken)] {});
        auto pendingTimer = scheduler.periodic(1h, [token = std::move(pendingToken)] {});
        scheduler.singleShot(1h, [token = std::move(releasedToken)] {}).release();
        cancelledTimer.cancel();
        pendingTimer.release();
    }
    EXPECT_TRUE(cancelled.expired());
    EXPECT_TRUE(pending.expired());
    EXPECT_TRUE(released.expired());
}
