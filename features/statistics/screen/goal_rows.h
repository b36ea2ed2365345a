#pragma once

// The Goals section of the statistics page: the active and completed counts with the average
// progress, and the first six active goals as rows.

#include "core/model/habits_goals_calendar.h"
#include "features/statistics/screen/stats_texts.h"

#include <QString>

#include <vector>

namespace quellory {

inline constexpr std::size_t kStatsGoalRows = 6;

struct GoalRowText {
    QString goalId;
    QString title;
    bool yesOrNo = false; // a "binary" goal: no bar
    QString status;       // "In progress" or the goal's status line
    double fraction = 0;
    QString spokenLabel;

    bool operator==(const GoalRowText &) const = default;
};

std::vector<StatTileText> goalSummaryTiles(const std::vector<Goal> &active, const std::vector<Goal> &completed,
                                           const DateTime &now);
// The first six active goals.
std::vector<GoalRowText> goalRows(const std::vector<Goal> &active, const DateTime &now);
// "1 more goal" for the active goals past the sixth; empty for none.
QString moreGoalsLabel(const std::vector<Goal> &active);

} // namespace quellory
