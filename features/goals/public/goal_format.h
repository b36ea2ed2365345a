#pragma once

// How goal progress becomes numbers and words: the progress fraction, the card's status line, the
// number formats and the figures and sentence of the completion celebration. Pure functions.

#include "core/model/habits_goals_calendar.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quellory {

// 0..1. Deadline goals measure the time elapsed from their start to their target date at `now`.
double goalProgressFraction(const Goal &goal, const DateTime &now);
// "Completed", "In progress", "$12.5k / $50k", "3 / 10 books", "45%", "3d remaining" ...
QString goalStatusLine(const Goal &goal);

// Fixed-point with `decimals`, trailing zeros dropped, "," between thousands when grouping.
QString formatFixedTrimmed(int decimals, double value, bool grouping = false);
// Two decimals trimmed; compact writes 12.3k from 10,000 and 1.3M from a million. NaN and
// infinities give "0".
QString formatCompactNumber(double value, bool compact = false, bool grouping = true);
// Rounded to a whole number (halves away from zero), grouped.
QString formatRoundedNumber(double value);

// The celebration's figures.
double celebrationValue(const GoalCelebration &celebration);
QString celebrationValueText(const GoalCelebration &celebration, double value);
QString celebrationValueLabel(const GoalCelebration &celebration);
// Whether the value figure is shown at all.
bool celebrationShowsValue(const GoalCelebration &celebration);
std::optional<std::int64_t> celebrationDaysEarly(const GoalCelebration &celebration);
std::int64_t celebrationDaysInMaking(const GoalCelebration &celebration);
// "$5,000 Saved. 3 of 4 tasks done. 2 of 2 milestones. 2 days early. 10 days in the making."
QString celebrationSummary(const GoalCelebration &celebration, const std::optional<GoalTaskProgress> &tasks,
                           const std::vector<Goal> &subgoals);
// "Mar 5", in local time.
QString formatMonthDay(const DateTime &value);

} // namespace quellory
