/*
 * Orders the achievements, picks the column count and words the footer, using nothing but its
 * arguments.
 */
#include "features/statistics/achievements_grid.h"

#include <algorithm>

namespace quellory {

AchievementsGridLayout achievementsGridLayout(const std::vector<Achievement> &achievements, double width)
{
    AchievementsGridLayout layout;
    layout.ordered = achievements;
    std::ranges::stable_partition(layout.ordered, &Achievement::earned);
    // A width of 499 gives 3 columns, 500 gives 4.
    layout.columns = width >= 500 ? 4 : 3;
    const auto locked = std::ranges::count_if(achievements, [](const Achievement &a) { return !a.earned; });
    if (locked > 0)
        layout.footer = QString::number(locked) + QStringLiteral(" more to discover");
    return layout;
}

} // namespace quellory
