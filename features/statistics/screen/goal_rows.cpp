/*
 * Words the active and completed goals as summary tiles, a capped list of rows and a label for the
 * remainder. goalRows() and moreGoalsLabel() share kStatsGoalRows, so the rows shown plus the
 * number in the label add up to the active goals. Progress is measured at the caller's now; the
 * tiles and rows agree only if both get the same moment.
 */
#include "features/statistics/screen/goal_rows.h"

#include "features/goals/public/goal_format.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

QString roundedPercent(double fraction)
{
    return QString::number(qint64(std::round(fraction * 100)));
}

} // namespace

std::vector<StatTileText> goalSummaryTiles(const std::vector<Goal> &active, const std::vector<Goal> &completed,
                                           const DateTime &now)
{
    std::vector<StatTileText> tiles{
        {QString::number(active.size()), QStringLiteral("active"), {}, 0, {}},
        {QString::number(completed.size()), QStringLiteral("completed"),
         completed.empty() ? QString() : QStringLiteral("positive"), 0, {}},
    };
    // Without active goals there is no average tile, which also avoids dividing by zero. Fractions
    // 0.5 and 0.25 average 0.375 and read "38%".
    if (!active.empty()) {
        double sum = 0;
        for (const Goal &goal : active)
            sum += goalProgressFraction(goal, now);
        tiles.push_back({roundedPercent(sum / double(active.size())) + QLatin1Char('%'), QStringLiteral("avg progress"),
                         {}, 0, {}});
    }
    return tiles;
}

std::vector<GoalRowText> goalRows(const std::vector<Goal> &active, const DateTime &now)
{
    std::vector<GoalRowText> rows;
    for (std::size_t i = 0; i < std::min(active.size(), kStatsGoalRows); ++i) {
        const Goal &goal = active[i];
        GoalRowText row;
        row.goalId = goal.id;
        row.title = goal.title;
        row.yesOrNo = goal.goalType == u"binary";
        // Keeps the bar and the spoken percentage within 0 to 100: a fraction of 1.2 is stored as
        // 1.
        row.fraction = std::clamp(goalProgressFraction(goal, now), 0.0, 1.0);
        row.status = row.yesOrNo ? QStringLiteral("In progress") : goalStatusLine(goal);
        row.spokenLabel = row.yesOrNo ? goal.title + QStringLiteral(", in progress")
                                      : QStringLiteral("%1, %2 percent, %3").arg(goal.title, roundedPercent(row.fraction),
                                                                                  row.status);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString moreGoalsLabel(const std::vector<Goal> &active)
{
    // The sizes are unsigned, so this return must come before the subtraction, which would
    // otherwise wrap. Seven active goals give "1 more goal".
    if (active.size() <= kStatsGoalRows)
        return {};
    const std::size_t more = active.size() - kStatsGoalRows;
    return QString::number(more) + (more == 1 ? QStringLiteral(" more goal") : QStringLiteral(" more goals"));
}

} // namespace quellory
