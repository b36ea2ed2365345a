/*
 * Exercises the retry cooldown on a virtual clock, first as plain state and then through the
 * controller behind the button. Showing starts the wait, advancing the scheduler runs it down, and
 * a press counts as a retry only when no wait is running.
 */
#include "ui/widgets/cooldown_retry.h"

#include "platform/async/scheduler.h"

#include <chrono>
#include <optional>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;

TEST(CooldownRetry, WaitsAndRestartsOnlyWhenTheCooldownChanges)
{
    VirtualScheduler scheduler;
    CooldownRetryState retry(scheduler);
    int retries = 0;
    retry.onRetry = [&retries] { ++retries; };

    // An absent cooldown and one of zero behave alike: showing either leaves the retry enabled at
    // once.
    for (const std::optional<Duration> none : {std::optional<Duration>{}, std::optional<Duration>{0s}}) {
        retry.show(none);
        EXPECT_FALSE(retry.coolingDown());
        EXPECT_EQ(retry.label(), "Try again");
    }
    EXPECT_TRUE(retry.press());
    EXPECT_EQ(retries, 1);

    retry.show(30s);
    EXPECT_EQ(retry.label(), "Please wait");
    EXPECT_EQ(retry.tooltip(), "Please wait before trying again");
    EXPECT_FALSE(retry.press());
    scheduler.advance(20s);
    // This comes 20 s into the wait. Had it started over, 20 s would still be left after the next
    // 10 s; instead the wait ends 30 s after it was shown.
    retry.setCooldown(30s);
    scheduler.advance(10s);
    EXPECT_FALSE(retry.coolingDown()) << "the same cooldown does not restart the wait";

    retry.show(30s);
    scheduler.advance(5s);
    // The new 10 s count from this moment, 5 s after showing. Measured from showing, the wait
    // would already be over at the check 14 s in.
    retry.setCooldown(10s);
    scheduler.advance(9s);
    EXPECT_TRUE(retry.coolingDown()) << "a new cooldown restarts the wait";
    scheduler.advance(1s);
    EXPECT_FALSE(retry.coolingDown());
    EXPECT_TRUE(retry.press());
    EXPECT_EQ(retries, 2);

    retry.show(30s);
    retry.hide();
    EXPECT_EQ(scheduler.pendingTimers(), 0u) << "leaving the screen cancels the wait";
}

TEST(CooldownRetryButton, WaitsItsCooldownFromWhenShown)
{
    VirtualScheduler scheduler;
    CooldownRetryController button(scheduler);
    int retries = 0;
    QObject::connect(&button, &CooldownRetryController::retry, [&retries] { ++retries; });
    button.setCooldownMs(30000);
    EXPECT_FALSE(button.coolingDown()) << "the wait starts when shown";
    button.setShown(true);
    EXPECT_TRUE(button.coolingDown());
    EXPECT_EQ(button.label(), "Please wait");
    EXPECT_EQ(button.tooltip(), "Please wait before trying again");
    EXPECT_FALSE(button.press());
    scheduler.advance(20s);
    button.setCooldownMs(10000); // restarts at 10 s
    scheduler.advance(9s);
    EXPECT_TRUE(button.coolingDown());
    scheduler.advance(1s);
    EXPECT_FALSE(button.coolingDown());
    EXPECT_EQ(button.label(), "Try again");
    EXPECT_TRUE(button.press());
    EXPECT_EQ(retries, 1);

    button.setShown(false);
    // Changed while hidden, so the check below sees only what showing does with a cooldown of
    // zero.
    button.setCooldownMs(0);
    button.setShown(true);
    EXPECT_FALSE(button.coolingDown()) << "no cooldown: enabled at once";
}

} // namespace
} // namespace quellory
