// The exit run of a habit row: it fades out over the first 70 % while its space closes over the
// whole run.

#include "features/habits/habit_row_exit.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(HabitRowExitTest, FadesFirstThenClosesItsSpace)
{
    EXPECT_EQ(habitRowExitFrame(0), (HabitRowExitFrame{1, 1}));
    EXPECT_EQ(habitRowExitFrame(1), (HabitRowExitFrame{0, 0}));

    const HabitRowExitFrame seventy = habitRowExitFrame(0.7);
    EXPECT_DOUBLE_EQ(seventy.opacity, 0);
    EXPECT_GT(seventy.sizeFactor, 0) << "the row is gone from sight but still takes room";
    EXPECT_DOUBLE_EQ(habitRowExitFrame(0.85).opacity, 0);

    // Both only ever shrink, and the fade is ahead of the size at every step before it ends.
    double size = 1;
    double opacity = 1;
    for (int step = 1; step <= 20; ++step) {
        const HabitRowExitFrame frame = habitRowExitFrame(step / 20.0);
        EXPECT_LE(frame.sizeFactor, size);
        EXPECT_LE(frame.opacity, opacity);
        EXPECT_LE(frame.opacity, frame.sizeFactor);
        size = frame.sizeFactor;
        opacity = frame.opacity;
    }
    EXPECT_EQ(habitRowExitFrame(-0.5), habitRowExitFrame(0))
        << "a run value outside 0..1 is held at its ends";
}

TEST(HabitRowExitTest, FollowsItsTwoCurves)
{
    // Size on cubic (0.645, 0.045, 0.355, 1.0) over the run, opacity on cubic (0.0, 0.0, 0.58, 1.0)
    // over its first 70 %, solved independently of the easing code.
    struct Case {
        double t;
        double sizeFactor;
        double opacity;
    };
    const Case cases[] = {{0, 1, 1}, {0.35, 0.808054, 0.315357}, {0.7, 0.109106, 0}, {1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.t);
        const HabitRowExitFrame frame = habitRowExitFrame(c.t);
        EXPECT_NEAR(frame.sizeFactor, c.sizeFactor, 1e-4);
        EXPECT_NEAR(frame.opacity, c.opacity, 1e-4);
    }
}

} // namespace
} // namespace quellory
