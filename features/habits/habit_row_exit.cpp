/*
 * Clamps the run value to 0..1, then works out one frame of the exit.
 */
#include "features/habits/habit_row_exit.h"

#include "ui/controls/cubic_ease.h"

#include <algorithm>

namespace quellory {

namespace {

constexpr double kFadeShare = 0.7;

} // namespace

HabitRowExitFrame habitRowExitFrame(double t)
{
    const double run = std::clamp(t, 0.0, 1.0);
    // At run 0.35 the fade is halfway.
    const double fade = std::min(run / kFadeShare, 1.0);
    return {1 - cubicEase(0.645, 0.045, 0.355, 1.0, run), 1 - cubicEase(0.0, 0.0, 0.58, 1.0, fade)};
}

} // namespace quellory
