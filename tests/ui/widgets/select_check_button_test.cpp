/*
 * Drives the select check button's state through virtual time and reads back its look, without a
 * window. A test builds the button on the scheduler's clock, changes the selection, advances the
 * scheduler and then asks for the appearance or the progress. A callback counts ticks, so the
 * tests can tell a selection from a deselection or an initial state. The pulse scale is a plain
 * function of progress and is tested without a button or a clock.
 */
#include "ui/widgets/select_check_button.h"

#include "ui/theme/app_palette.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quellory {
namespace {

using namespace std::chrono_literals;

// Time stands still until a test advances the scheduler, so progress can be compared with exact
// values at chosen moments.
class SelectCheckButtonTest : public ::testing::Test {
protected:
    const AppPalette &palette = AppPalette::light();
    VirtualScheduler scheduler;
    int ticks = 0;
};

TEST_F(SelectCheckButtonTest, DeselectedIsAnEmptyCircleWithAFaintBorder)
{
    SelectCheckButton button(scheduler.clock(), false, [this] { ++ticks; });
    const auto look = button.appearance(palette);
    EXPECT_EQ(look.fill.alpha(), 0);
    EXPECT_EQ(look.border, palette.divider.color());
    EXPECT_FALSE(look.checkVisible);
    EXPECT_DOUBLE_EQ(look.scale, 1.0);
}

TEST_F(SelectCheckButtonTest, CreatedSelectedStartsAtItsEndWithoutATick)
{
    SelectCheckButton button(scheduler.clock(), true, [this] { ++ticks; });
    const auto look = button.appearance(palette);
    EXPECT_EQ(look.fill, palette.ink.color());
    EXPECT_EQ(look.border, palette.ink.color());
    EXPECT_TRUE(look.checkVisible);
    EXPECT_EQ(ticks, 0);
}

TEST_F(SelectCheckButtonTest, SelectingTicksAndShowsTheCheckOnlyPastTheMiddle)
{
    SelectCheckButton button(scheduler.clock(), false, [this] { ++ticks; });
    button.setSelected(true);
    EXPECT_EQ(ticks, 1);

    const struct {
        std::chrono::milliseconds at;
        bool checkVisible;
    } steps[] = {{0ms, false}, {40ms, false}, {140ms, true}, {200ms, true}};
    std::chrono::milliseconds elapsed{0};
    for (const auto &s : steps) {
        // The table holds times since the selection while advance takes a step, so the difference
        // is passed: 0, 40, 100 and 60 ms.
        scheduler.advance(s.at - elapsed);
        elapsed = s.at;
        EXPECT_EQ(button.appearance(palette).checkVisible, s.checkVisible) << s.at.count() << " ms";
    }
    EXPECT_DOUBLE_EQ(button.progress(), 1.0);
}

TEST_F(SelectCheckButtonTest, DeselectingRunsBackFromWhereItIsWithoutATick)
{
    SelectCheckButton button(scheduler.clock(), false, [this] { ++ticks; });
    button.setSelected(true);
    scheduler.advance(50ms);
    button.setSelected(false); // turned back mid-way: from 0.25, not from 1
    scheduler.advance(25ms);
    // A full run takes 200 ms, so 50 ms forward reaches 0.25 and 25 ms back takes off 0.125.
    // Another 25 ms brings it to 0.
    EXPECT_NEAR(button.progress(), 0.125, 1e-9);
    scheduler.advance(25ms);
    EXPECT_DOUBLE_EQ(button.progress(), 0.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(button.appearance(palette).fill.alpha(), 0);
}

TEST(SelectCheckPulse, RisesTo115AtTheMiddleAndReturns)
{
    EXPECT_DOUBLE_EQ(selectCheckPulseScale(0.0), 1.0);
    EXPECT_NEAR(selectCheckPulseScale(0.5), 1.15, 1e-6);
    EXPECT_DOUBLE_EQ(selectCheckPulseScale(1.0), 1.0);
    EXPECT_GT(selectCheckPulseScale(0.3), 1.0);
    EXPECT_LT(selectCheckPulseScale(0.3), 1.15);
    // Symmetric halves on a symmetric curve.
    EXPECT_NEAR(selectCheckPulseScale(0.3), selectCheckPulseScale(0.7), 1e-6);
}

} // namespace
} // namespace quellory
