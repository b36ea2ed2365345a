/*
 * Builds a goal's celebration in two steps, first from the goal and later with the award, and
 * compiles the record functions for the whole family.
 */
#include "core/model/habits_goals_calendar.h"

namespace quellory {

GoalCelebration GoalCelebration::fromGoal(const Goal &goal, const Clock &clock)
{
    GoalCelebration celebration;
    celebration.goalId = goal.id;
    celebration.goalTitle = goal.title;
    celebration.goalType = goal.goalType;
    celebration.targetValue = goal.targetValue;
    celebration.currentValue = goal.currentValue;
    celebration.unit = goal.unit;
    celebration.targetDate = goal.targetDate;
    celebration.startDate = goal.startDate.value_or(goal.createdAt);
    celebration.completedAt = goal.completedAt ? *goal.completedAt : DateTime::now(clock);
    return celebration;
}

GoalCelebration GoalCelebration::withAward(const XpAwardResult &award) const
{
    // Changes a copy, so the celebration it is called on keeps its values and the caller must use
    // the result.
    return copyWith(*this, [&](GoalCelebration &c) {
        c.xpEarned = award.xpEarned;
        c.leveledUp = award.leveledUp;
    });
}

QUELLORY_HABITS_GOALS_CALENDAR_RECORDS(QUELLORY_INSTANTIATE_RECORD)

} // namespace quellory
