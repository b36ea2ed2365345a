#pragma once

// How a habit row leaves its list: it fades out first, then its space closes.

namespace quellory {

struct HabitRowExitFrame {
    // The row's height as a share of its own, anchored at its top.
    double sizeFactor = 1;
    double opacity = 1;

    bool operator==(const HabitRowExitFrame &) const = default;
};

// At run value t (0..1): the size goes from 1 to 0 on cubic (0.645, 0.045, 0.355, 1.0) over the whole
// run; the opacity from 1 to 0 on cubic (0.0, 0.0, 0.58, 1.0) over the first 70 % and stays 0 after.
HabitRowExitFrame habitRowExitFrame(double t);

} // namespace quellory
