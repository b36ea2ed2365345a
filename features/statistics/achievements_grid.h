#pragma once

// How the statistics screen lays out the achievements: earned first, the grid's columns by the width
// it has, and the line under it that counts what is still locked.

#include "core/model/statistics_account.h"

#include <QString>

#include <vector>

namespace quellory {

inline constexpr double kAchievementsGridGap = 8;
inline constexpr double kAchievementsTileAspect = 0.75; // width : height
inline constexpr double kAchievementsFooterGap = 12;

struct AchievementsGridLayout {
    // The earned ones in their given order, then the others in theirs.
    std::vector<Achievement> ordered;
    // 4 from a width of 500, else 3.
    int columns = 3;
    // N + " more to discover" while N of them are locked; empty when none is.
    QString footer;
};

AchievementsGridLayout achievementsGridLayout(const std::vector<Achievement> &achievements, double width);

} // namespace quellory
