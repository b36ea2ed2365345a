/*
 * Checks that completionPopScale swells to 1.1 at 0.4, dips to 0.95 at 0.7 and rests at 1 at both
 * ends and beyond.
 */
#include "features/habits/completion_pop.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(CompletionPop, ScaleAlongTheRun)
{
    const struct {
        double t;
        double scale;
    } cases[] = {{0, 1.0},      {0.2, 1.05}, {0.4, 1.1},  {0.55, 1.025}, {0.7, 0.95},
                 {0.85, 0.975}, {1.0, 1.0},  {-0.5, 1.0}, {1.5, 1.0}};
    for (const auto &entry : cases)
        EXPECT_NEAR(completionPopScale(entry.t), entry.scale, 1e-9) << entry.t;
}

} // namespace
} // namespace quellory
