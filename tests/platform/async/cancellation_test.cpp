/*
 * Checks cancel tokens by themselves and then as a way to end a sleep on the virtual scheduler. A
 * CancelSource hands out tokens; callbacks registered on a token run when the source is cancelled,
 * provided their registration is still held. The sleep tests start a coroutine that notes how and
 * when its sleep ended, cancel it at various moments, and check that no timer is left.
 */
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

// Lives outside the coroutine that fills it, so a test can read it after the sleep has ended. With
// both flags false, the sleep is still going on.
struct SleepOutcome {
    bool finished = false;
    bool cancelled = false;
    Duration at{0};
};

// Starts running on the call and goes on until the sleep suspends it. The scheduler and outcome
// are held by pointer and must outlive the coroutine.
QCoro::Task<> sleepAndReport(VirtualScheduler *scheduler, Duration delay, CancelToken cancel,
                             SleepOutcome *outcome)
{
    const auto start = scheduler->now();
    try {
        co_await scheduler->sleep(delay, cancel);
        outcome->finished = true;
    } catch (const OperationCancelled &) {
        outcome->cancelled = true;
    }
    // Reached on both paths, so the elapsed time is known for a cancelled sleep as well.
    outcome->at = scheduler->now() - start;
}

} // namespace

TEST(CancelToken, CallbacksRunOnceInRegistrationOrder)
{
    CancelSource source;
    const auto token = source.token();
    std::vector<std::string> calls;
    // The registrations are kept in variables because dropping one takes its callback off the
    // token.
    auto first = token.onCancel([&] { calls.push_back("first"); });
    auto second = token.onCancel([&] { calls.push_back("second"); });
    EXPECT_FALSE(token.isCancelled());

    source.cancel();
    // The second cancel changes nothing: the list still holds one entry per callback.
    source.cancel();

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(token.isCancelled());
    EXPECT_THROW(token.throwIfCancelled(), OperationCancelled);

    // Registering after cancellation runs the callback on the spot.
    auto late = token.onCancel([&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
}

TEST(CancelToken, DroppedOrResetRegistrationNeverRuns)
{
    CancelSource source;
    const auto token = source.token();
    std::vector<std::string> calls;
    auto kept = token.onCancel([&] { calls.push_back("kept"); });
    auto reset = token.onCancel([&] { calls.push_back("reset"); });
    {
        // The registration is destroyed at the end of this block, before the cancel.
        auto dropped = token.onCancel([&] { calls.push_back("dropped"); });
    }
    reset.reset();
    CancelRegistration moved = token.onCancel([&] { calls.push_back("moved"); });
    CancelRegistration target;
    // Moving hands the registration over: the callback stays registered through `target`, and the
    // emptied `moved` does not take it off.
    target = std::move(moved);

    source.cancel();

    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "moved"}));
}

TEST(CancelToken, DefaultTokenIsNeverCancelled)
{
    const CancelToken token;
    EXPECT_FALSE(token.canBeCancelled());
    EXPECT_FALSE(token.isCancelled());
    EXPECT_NO_THROW(token.throwIfCancelled());
    bool ran = false;
    auto registration = token.onCancel([&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(CancellableSleep, EndsAtTheRightTimeOrThrowsWhenCancelled)
{
    struct Case {
        const char *name;
        bool cancelBefore;                // cancelled before the sleep starts
        std::optional<Duration> cancelAt; // cancelled while sleeping
        bool useDefaultToken;
        bool expectCancelled;
        Duration expectedAt;
    };
    // In the last case the sleep ends at 5 s and the cancel comes at 7 s, so it must still count
    // as finished, at 5 s.
    const Case cases[] = {
        {"runs out", false, std::nullopt, false, false, 5s},
        {"default token", false, std::nullopt, true, false, 5s},
        {"cancelled midway", false, 2s, false, true, 2s},
        {"cancelled beforehand", true, std::nullopt, false, true, 0s},
        {"cancelled after it ended", false, 7s, false, false, 5s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        CancelSource source;
        if (c.cancelBefore)
            source.cancel();
        SleepOutcome outcome;
        auto sleeping =
            sleepAndReport(&scheduler, 5s, c.useDefaultToken ? CancelToken() : source.token(), &outcome);
        // Declared outside the `if` so that the timer lives until the clock has been advanced.
        Timer canceller;
        if (c.cancelAt)
            canceller = scheduler.singleShot(*c.cancelAt, [&] { source.cancel(); });
        // Goes past the 5 s sleep and the latest cancel at 7 s, so every case is settled
        // afterwards.
        scheduler.advance(10s);
        EXPECT_TRUE(sleeping.isReady());
        EXPECT_EQ(outcome.cancelled, c.expectCancelled);
        EXPECT_EQ(outcome.finished, !c.expectCancelled);
        EXPECT_EQ(outcome.at, c.expectedAt);
        EXPECT_EQ(scheduler.pendingTimers(), 0u) << "a cancelled sleep leaves no timer behind";
    }
}

TEST(CancellableSleep, CancelStopsTheTimerAtOnce)
{
    VirtualScheduler scheduler;
    CancelSource source;
    SleepOutcome outcome;
    auto sleeping = sleepAndReport(&scheduler, 1h, source.token(), &outcome);
    EXPECT_EQ(scheduler.pendingTimers(), 1u);
    // The clock is not advanced in this test, so the coroutine must be resumed, and its one-hour
    // timer removed, by the cancel itself.
    source.cancel();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}
