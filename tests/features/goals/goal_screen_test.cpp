// The goals screen's texts and figures, the delete confirmation and the target check.

#include "core/time/calendar_dates.h"
#include "features/goals/goal_editor.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "features/goals/public/goals_screen_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace quellory::testing {
namespace {

// The offsets sit on each side of the wording changes: below 0 the text counts days overdue, 0 and
// 1 have words of their own, and 3 and 7 count the days left. The colour changes separately, so 3
// days is still a warning while 7 days is muted.
TEST(GoalScreenTextsTest, DeadlinesByDaysLeft)
{
    // goalDeadlineText is given no clock, so the cases are offsets from the current date and not
    // fixed dates.
    const DateTime today = todayLocalDate();
    struct Case {
        int offset;
        const char *text;
        const char *color;
    };
    for (const Case c : {Case{-3, "3d overdue", "accent"}, Case{-1, "1d overdue", "accent"},
                         Case{0, "Due today", "warning"}, Case{1, "Due tomorrow", "warning"},
                         Case{3, "3d left", "warning"}, Case{7, "7d left", "inkMuted"}}) {
        SCOPED_TRACE(c.text);
        const DateTime day = today.addDays(c.offset);
        EXPECT_EQ(goalDeadlineText(day).toStdString(), c.text);
        EXPECT_EQ(goalDeadlineColor(day).toStdString(), c.color);
    }
    // At 8 days the text no longer counts days but ends in a space and the day of the month. Only
    // that ending is checked, so the test holds in whatever month it runs.
    const DateTime later = today.addDays(8);
    EXPECT_TRUE(goalDeadlineText(later).endsWith(QLatin1Char(' ') + QString::number(later.day())));
}

TEST(GoalScreenTextsTest, ProgressStepsOfTheSageScale)
{
    struct Case {
        double fraction;
        int step;
    };
    // A boundary belongs to the lower step: 0.25 gives 0 and 0.26 gives 1. Progress past the
    // target, such as 1.7, stays at step 3. NaN must give 0, and since comparisons such as < and >
    // are false for it, it is worth its own case.
    for (const Case c : {Case{0, 0}, Case{0.25, 0}, Case{0.26, 1}, Case{0.5, 1}, Case{0.75, 2}, Case{1, 3},
                         Case{1.7, 3}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(goalProgressStep(c.fraction), c.step);
    }
}

TEST(GoalScreenTextsTest, DeleteConfirmationNamesWhatGoesWithTheGoal)
{
    // Two counts known to be 0 need no question. An unset count means "not known", so the question
    // is asked and worded with "any".
    EXPECT_FALSE(goalDeleteConfirmation(0, 0));
    const auto unknown = goalDeleteConfirmation(std::nullopt, std::nullopt);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->title, QStringLiteral("Delete goal?"));
    EXPECT_EQ(unknown->message, QStringLiteral("Nothing else is deleted: any milestones become top-level goals and any "
                                               "linked tasks are unlinked. Anything else linked to it is unlinked too. "
                                               "The goal and its progress log cannot be brought back."));
    // The linked tasks come first in the arguments and the milestones second, while the message
    // names the milestones first: (1, 2) reads as 2 milestones and 1 linked task.
    const auto counted = goalDeleteConfirmation(1, 2);
    ASSERT_TRUE(counted);
    EXPECT_TRUE(counted->message.startsWith(QStringLiteral(
        "Nothing else is deleted: its 2 milestones become top-level goals and its 1 linked task is unlinked.")));
    // Each half is worded by itself, so a known count can stand beside an unknown one, and a count
    // of 0 drops its half.
    EXPECT_TRUE(goalDeleteConfirmation(std::nullopt, 1)->message.contains(QStringLiteral("its 1 milestone becomes a top-level goal and any linked tasks")));
    EXPECT_TRUE(goalDeleteConfirmation(3, 0)->message.contains(QStringLiteral(": its 3 linked tasks are unlinked.")));
}

TEST(GoalScreenTextsTest, CompletedFiguresCountTheMonthAndTheDays)
{
    const DateTime now = DateTime::local(2024, 3, 20, 12);
    std::vector<Goal> goals;
    for (const int days : {1, 2, 4}) {
        Goal goal;
        goal.createdAt = DateTime::local(2024, 3, 10, 9);
        goal.completedAt = goal.createdAt.addDays(days);
        goals.push_back(goal);
    }
    // The third goal moves to February, so only two of the three fall in the month of now. Its
    // span stays 4 days, and the expected average of 2 fits the mean of 1, 2 and 4, which is 7/3,
    // in whole days.
    goals.back().createdAt = DateTime::local(2024, 2, 1, 9);
    goals.back().completedAt = DateTime::local(2024, 2, 5, 9);
    const CompletedGoalFigures figures = completedGoalFigures(goals, now);
    EXPECT_EQ(figures.thisMonth, 2);
    EXPECT_EQ(figures.averageDays, 2);
    EXPECT_EQ(figures.fastestDays, 1);
}

TEST(GoalScreenTextsTest, TargetValueCheck)
{
    struct Case {
        const char *text;
        const char *error;
    };
    // Blank text is judged after trimming. Infinity and NaN get the same answer as abc, so a
    // target that is not finite never counts as above 0.
    for (const Case c : {Case{"", "Enter a target value"}, Case{"  ", "Enter a target value"},
                         Case{"abc", "Enter a number"}, Case{"Infinity", "Enter a number"}, Case{"NaN", "Enter a number"},
                         Case{"0", "Enter a value above 0"}, Case{"-5", "Enter a value above 0"}, Case{" 12.5 ", ""}}) {
        SCOPED_TRACE(c.text);
        // An accepted value has no error, which value_or turns into the empty text used for it in
        // the table.
        EXPECT_EQ(goalTargetValueError(QString::fromLatin1(c.text)).value_or(QString()).toStdString(), c.error);
    }
}

TEST(GoalScreenTextsTest, CelebrationFiguresFollowTheirData)
{
    GoalCelebration c;
    c.goalType = QStringLiteral("currency");
    c.targetValue = 5000;
    c.currentValue = 5000;
    c.startDate = DateTime::local(2024, 3, 1, 9);
    c.completedAt = DateTime::local(2024, 3, 2, 9);
    // One day after the start and one calendar day before the target, although only 15 hours lie
    // between completion and target. Both captions therefore use the singular.
    c.targetDate = DateTime::local(2024, 3, 3);
    const QVariantList bare = celebrationStats(c, std::nullopt, {});
    ASSERT_EQ(bare.size(), 3);
    EXPECT_EQ(bare[0].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("$5,000"));
    EXPECT_EQ(bare[1].toMap().value(QStringLiteral("caption")).toString(), QStringLiteral("day early"));
    EXPECT_EQ(bare[2].toMap().value(QStringLiteral("caption")).toString(), QStringLiteral("day"));
    // The task and milestone figures are added only when there is something to count, and they go
    // in right after the target amount.
    const QVariantList withTasks = celebrationStats(c, GoalTaskProgress{2, 3}, {Goal()});
    ASSERT_EQ(withTasks.size(), 5);
    EXPECT_EQ(withTasks[1].toMap().value(QStringLiteral("caption")).toString(), QStringLiteral("of 3 tasks"));
    EXPECT_EQ(withTasks[2].toMap().value(QStringLiteral("caption")).toString(), QStringLiteral("of 1 milestones"));
}

} // namespace
} // namespace quellory::testing
