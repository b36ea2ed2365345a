/*
 * Checks when a SyncTrigger starts its action and which callers each run serves. Plain requests
 * are spaced 10 s from the end of the last run and share one run while they wait; an immediate
 * request runs at once, or once more right after a run in progress. TriggerHarness supplies an
 * action that notes its start in virtual time, can last a while and can fail once, so each test
 * compares a list of start times and the state of the returned futures.
 */
#include "core/sync/service/sync_trigger.h"

#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// A trigger whose action records when each run started and lasts `runTime` of virtual time.
struct TriggerHarness {
    VirtualScheduler scheduler;
    TimePoint origin = scheduler.now();
    Duration runTime{0};
    bool failNext = false;
    std::vector<Duration> runStarts;
    // Declared last and so destroyed first, while the scheduler and the fields its action uses
    // still exist.
    SyncTrigger trigger{scheduler, [this] { return run(this); }};

    static QCoro::Task<> run(TriggerHarness *self)
    {
        self->runStarts.push_back(self->scheduler.now() - self->origin);
        // Taken at the start, so the failure belongs to this run and a rerun after it succeeds.
        const bool fail = std::exchange(self->failNext, false);
        if (self->runTime > 0s)
            co_await self->scheduler.sleep(self->runTime);
        if (fail)
            throw std::runtime_error("run failed");
    }
    Duration sinceOrigin() const { return scheduler.now() - origin; }
    // One run that ends at the origin, so spacing is measured from there.
    void finishedRunAtOrigin()
    {
        // Needs a zero run time: the run must end within the microtasks, before time moves, for
        // the spacing to start at the origin.
        trigger.request();
        scheduler.runMicrotasks();
        runStarts.clear();
    }
};

TEST(SyncTriggerTest, SpacesARequestFromTheLastRunEnd)
{
    struct Case {
        const char *name;
        bool runBefore;
        Duration sinceLastRun;
        Duration expectedStart;
    };
    // The wait is what remains of 10 s since the last run ended: a request 4 s later starts after
    // 6 s, and at 10 s or more it starts at once.
    const Case cases[] = {
        {"first request ever runs at once", false, 0s, 0s},
        {"4 s after a run waits the rest of 10 s", true, 4s, 6s},
        {"right after a run waits 10 s", true, 0s, 10s},
        {"exactly 10 s after a run runs at once", true, 10s, 0s},
        {"long after a run runs at once", true, 60s, 0s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TriggerHarness h;
        if (c.runBefore)
            h.finishedRunAtOrigin();
        h.scheduler.advance(c.sinceLastRun);
        const auto requestedAt = h.sinceOrigin();
        auto done = h.trigger.request();
        h.scheduler.runUntilIdle();
        ASSERT_EQ(h.runStarts.size(), 1u);
        EXPECT_EQ(h.runStarts[0] - requestedAt, c.expectedStart);
        EXPECT_TRUE(done.isReady());
    }
}

TEST(SyncTriggerTest, RequestsWhileWaitingShareOneRun)
{
    TriggerHarness h;
    h.finishedRunAtOrigin();
    h.scheduler.advance(4s);
    auto first = h.trigger.request();
    // The requests come at 4 s and 7 s. The second joins the timer set for 10 s and does not push
    // it back, so nothing has run by 9 s.
    h.scheduler.advance(3s);
    auto second = h.trigger.request();
    h.scheduler.advance(2s);
    EXPECT_TRUE(h.runStarts.empty());
    EXPECT_FALSE(first.isReady());

    h.scheduler.advance(1s);
    ASSERT_EQ(h.runStarts, std::vector<Duration>{10s}) << "one run, 6 s after the first request";
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.runStarts.size(), 1u);
}

TEST(SyncTriggerTest, ImmediateRequestsDuringARunGiveExactlyOneRerun)
{
    for (int immediateRequests : {1, 3}) {
        SCOPED_TRACE(immediateRequests);
        TriggerHarness h;
        h.runTime = 5s;
        auto first = h.trigger.request();
        h.scheduler.advance(1s);
        std::vector<SharedFuture<>> reruns;
        // The first run lasts from 0 to 5 s. However many immediate requests arrive during it,
        // they share one rerun at 5 s, which skips the 10 s spacing and ends at 10 s.
        for (int i = 0; i < immediateRequests; ++i)
            reruns.push_back(h.trigger.request(true));
        // A plain request now joins the rerun instead of arming a timer of its own.
        auto plain = h.trigger.request();

        h.scheduler.advance(4s);
        EXPECT_TRUE(first.isReady());
        EXPECT_FALSE(reruns.front().isReady()) << "waits for the second run, not the first";
        ASSERT_EQ(h.runStarts, (std::vector<Duration>{0s, 5s}))
            << "the rerun starts right after the first ends";

        h.scheduler.advance(5s);
        for (const auto &rerun : reruns)
            EXPECT_TRUE(rerun.isReady());
        EXPECT_TRUE(plain.isReady());
        h.scheduler.runUntilIdle();
        EXPECT_EQ(h.runStarts.size(), 2u);
    }
}

TEST(SyncTriggerTest, PlainRequestDuringALongRunWaitsForItToEnd)
{
    TriggerHarness h;
    h.runTime = 25s;
    h.trigger.request();
    h.scheduler.advance(1s);
    auto waiting = h.trigger.request();
    h.scheduler.advance(24s);
    EXPECT_EQ(h.runStarts.size(), 1u);
    // The timer fell due at 11 s while the run went on: it looked again at 21 s and 31 s.
    h.scheduler.advance(6s);
    // The run ended at 25 s, and the waiting request starts with the timer's next look at 31 s
    // rather than 10 s after that end.
    EXPECT_EQ(h.runStarts, (std::vector<Duration>{0s, 31s}));
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(waiting.isReady());
}

TEST(SyncTriggerTest, ImmediateRequestWhileIdleRunsAtOnceAndServesWaitingCallers)
{
    TriggerHarness h;
    h.finishedRunAtOrigin();
    // Arms a timer for 10 s. The immediate request below takes its place, and its run completes
    // this caller as well.
    auto waiting = h.trigger.request();
    auto now = h.trigger.request(true);
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.runStarts, std::vector<Duration>{0s});
    EXPECT_TRUE(now.isReady());
    EXPECT_TRUE(waiting.isReady());
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.runStarts.size(), 1u) << "the cancelled timer does not run again";
}

TEST(SyncTriggerTest, CancelReleasesWaitersWithoutRunningAndResetForgetsTheLastRun)
{
    TriggerHarness h;
    h.runTime = 5s;
    h.trigger.request();
    h.scheduler.advance(1s);
    auto rerun = h.trigger.request(true);
    // Cancelling drops the rerun but completes its waiter, so the caller does not hang. The run
    // already in progress goes on to its end.
    h.trigger.cancel();
    EXPECT_TRUE(rerun.isReady());
    h.scheduler.runUntilIdle();
    EXPECT_EQ(h.runStarts.size(), 1u);

    h.trigger.request();
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.runStarts.size(), 1u) << "still spaced from the last run";
    // Forgets when the last run ended, so the next request counts as the first ever and starts at
    // once.
    h.trigger.reset();
    h.trigger.request();
    h.scheduler.runMicrotasks();
    EXPECT_EQ(h.runStarts.size(), 2u);
    // Lets the last 5 s run finish while the harness it points to still exists.
    h.scheduler.runUntilIdle();
}

TEST(SyncTriggerTest, FailureReachesOnlyTheCallerThatStartedTheRun)
{
    TriggerHarness h;
    h.runTime = 5s;
    h.failNext = true;
    auto starter = h.trigger.request();
    h.scheduler.advance(1s);
    // Asked for during the failing run but served by the next one, so this caller must not receive
    // the first run's error.
    auto rerun = h.trigger.request(true);
    h.scheduler.advance(4s);
    EXPECT_TRUE(starter.hasError());
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(rerun.isReady());
    EXPECT_FALSE(rerun.hasError());
    EXPECT_EQ(h.runStarts.size(), 2u) << "a failed run still lets the rerun go";
}

} // namespace
} // namespace quellory
