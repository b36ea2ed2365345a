/*
 * Checks the check circle's motion, its labels and tap feedback, the check mark's geometry and the
 * dots of the completion burst. The timed tests run CheckAnimation on a VirtualScheduler, so time
 * moves when a test calls advance and steps can be checked to the millisecond. Each setValue call
 * gives the new value and then whether motion is reduced. CompletionBurst draws its randomness
 * from a callable, which lets a test fix the angles it expects.
 */
#include "features/tasks/row/check_animation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

TEST(CheckAnimation, ControllersStartInTurnAndJumpUnderReducedMotion)
{
    VirtualScheduler scheduler;
    CheckAnimation check(scheduler, false);
    check.setValue(true, false);
    EXPECT_TRUE(check.animating());
    // `after` counts from the previous step, not from the start: the rows stand at 0, 39, 40, 79
    // and 80 ms. The pairs around 40 and 80 pin the start of the mark and of the pop to the exact
    // millisecond.
    const struct {
        std::chrono::milliseconds after;
        double fill, mark, pop;
    } checking[] = {{0ms, 1, 0, 0}, {39ms, 1, 0, 0}, {1ms, 1, 1, 0}, {39ms, 1, 1, 0}, {1ms, 1, 1, 1}};
    for (const auto &step : checking) {
        scheduler.advance(step.after);
        EXPECT_EQ(check.fill(), step.fill);
        EXPECT_EQ(check.check(), step.mark);
        EXPECT_EQ(check.pop(), step.pop);
    }

    check.setValue(false, false);
    EXPECT_EQ(check.check(), 0) << "mark and pop reverse at once";
    EXPECT_EQ(check.pop(), 0);
    EXPECT_EQ(check.fill(), 1);
    scheduler.advance(49ms);
    EXPECT_EQ(check.fill(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(check.fill(), 0) << "the fill follows 50 ms later";

    // No time passes between the two calls, so the mark's step at 40 ms is still waiting when the
    // value turns back. Advancing 100 ms runs well past it.
    check.setValue(true, false);
    check.setValue(false, false);
    scheduler.advance(100ms);
    EXPECT_EQ(check.check(), 0) << "a reversal cancels the pending steps";

    check.setValue(true, true);
    EXPECT_FALSE(check.animating());
    // Each of the three ends at 1, so a sum of 3 means all have arrived.
    EXPECT_EQ(check.fill() + check.check() + check.pop(), 3);
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

// A view turns its animations on from `animating`: each change of it is told before the targets
// move, or the view would jump to them.
TEST(CheckAnimation, TheAnimatingFlagIsToldBeforeTheTargetsMove)
{
    VirtualScheduler scheduler;
    CheckAnimation check(scheduler, false);
    std::vector<std::pair<bool, double>> told; // (animating, fill) at each notification
    // Reads both values while the notification runs, so `told` keeps the order of the changes and
    // not just the final state.
    check.onChanged = [&] { told.emplace_back(check.animating(), check.fill()); };
    check.setValue(true, false);
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front(), std::make_pair(true, 0.0)) << "the flag first, the fill still empty";
    EXPECT_EQ(told.back(), std::make_pair(true, 1.0));

    told.clear();
    check.setValue(false, false);
    EXPECT_EQ(told.front().second, 1.0) << "still animating: no second flag change before the targets";
    // Runs out the fill's 50 ms wait. The jump below then starts from an empty circle, and a fill
    // of 0 in its first notification proves that the target has not moved yet.
    scheduler.advance(100ms);
    told.clear();
    check.setValue(true, true);
    EXPECT_EQ(told.front(), std::make_pair(false, 0.0))
        << "reduced motion: the flag goes off before the jump";
}

TEST(CheckAnimation, LabelsAndTapFeedback)
{
    // A title of spaces counts as untitled, and the priority is appended unless it is none.
    const struct {
        bool checked;
        TaskPriority priority;
        const char *title;
        const char *label;
    } cases[] = {
        {false, TaskPriority::none, "Buy milk", "Complete: Buy milk"},
        {true, TaskPriority::high, "Call Bob", "Mark as not completed: Call Bob, high priority"},
        {false, TaskPriority::low, "  ", "Complete: Untitled task, low priority"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkCircleLabel(c.checked, c.priority, QString::fromUtf8(c.title)), c.label);
    EXPECT_EQ(checkTapFeedback(false), HapticKind::confirm);
    EXPECT_EQ(checkTapFeedback(true), HapticKind::soft);
}

TEST(CheckAnimation, CheckMarkGrowsAlongItsPolylineAndOvershootsAlongTheLastSegment)
{
    EXPECT_TRUE(checkMarkPolyline(24, 0).empty());
    const auto full = checkMarkPolyline(24, 1);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_NEAR(full[2].x(), 17.5, 1e-9);
    EXPECT_NEAR(full[2].y(), 8.5, 1e-9);
    const auto start = checkMarkPolyline(24, 0.1);
    ASSERT_EQ(start.size(), 2u) << "still on the first stroke";
    const auto over = checkMarkPolyline(24, 1.1);
    EXPECT_GT(over[2].x(), 17.5);
    EXPECT_LT(over[2].y(), 8.5);
    // The points are laid out for a size of 24 and scaled from there: 6.5 becomes about 5.42 at
    // size 20.
    EXPECT_NEAR(checkMarkPolyline(20, 1)[0].x(), 6.5 * 20 / 24, 1e-9);
}

TEST(CompletionBurst, FiresEightDotsWithNewAnglesAndNothingUnderReducedMotion)
{
    double next = 0.0;
    CompletionBurst burst([&next] { return next; });
    EXPECT_FALSE(burst.fire(true));
    EXPECT_EQ(burst.serial(), 0);

    ASSERT_TRUE(burst.fire(false));
    ASSERT_EQ(burst.angles().size(), 8u);
    EXPECT_NEAR(burst.angles()[1], 2 * M_PI / 8, 1e-9);
    // The lambda holds `next` by reference, so this changes what the next burst draws: 0.25 of a
    // full turn puts the first dot at pi / 2.
    next = 0.25;
    burst.fire(false);
    EXPECT_EQ(burst.serial(), 2);
    EXPECT_NEAR(burst.angles()[0], M_PI / 2, 1e-9) << "a second burst takes new angles";

    const QColor accent(0xE2, 0x72, 0x5B);
    EXPECT_TRUE(burst.dotsAt(0, 20, accent).empty());
    EXPECT_TRUE(burst.dotsAt(1, 20, accent).empty());
    const auto early = burst.dotsAt(0.2, 20, accent);
    const auto late = burst.dotsAt(0.9, 20, accent);
    ASSERT_EQ(early.size(), 8u);
    EXPECT_LT(std::hypot(early[0].centre.x(), early[0].centre.y()), std::hypot(late[0].centre.x(), late[0].centre.y()));
    EXPECT_NEAR(early[0].radius, 2.5 * (1 - 0.3 * 0.2), 1e-9);
    EXPECT_EQ(early[0].color.alphaF(), 1.0);
    // The fade covers the last 0.7 of the progress: at 0.9, 0.6 of that has passed and an alpha of
    // about 0.14 is left, while at 0.2 it has not begun.
    EXPECT_NEAR(late[0].color.alphaF(), 1 - 0.6 / 0.7, 0.01);
    // 0x9A is about 0.60 and the accent's own green about 0.45, so the tolerance of 0.05 still
    // tells a blended dot from an unblended one.
    EXPECT_NEAR(late[0].color.greenF(), 0x9A / 255.0, 0.05) << "blends towards #EF9A8A";
}

} // namespace
} // namespace quellory::testing
