// Which overdue tasks "Move to today" takes, and how its toast counts them.
#include "features/tasks/today/move_to_today.h"
#include "tests/features/tasks/today/today_fixtures.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::fixtureTask;

// Plain functions are called with made-up values and nothing is opened or sent. The size of
// movableOverdueTasks' answer for a one-task list tells whether that task was taken, and
// movedToTodayText turns the moved and tried counts into the toast's words.
TEST(MoveToTodayTest, OnlyTasksDueBeforeTodayWhoseDeadlineHasNotPassedMove)
{
    const QDate today(2024, 3, 6);
    struct Case {
        const char *name;
        std::optional<QDate> due;
        std::optional<QDate> deadline;
        bool movable;
    };
    const std::vector<Case> cases = {
        {"due yesterday", today.addDays(-1), std::nullopt, true},
        {"deadline yesterday", today.addDays(-1), today.addDays(-1), false},
        {"deadline today", today.addDays(-3), today, true},
        {"deadline later", today.addDays(-3), today.addDays(2), true},
        {"due today", today, std::nullopt, false},
        {"no date", std::nullopt, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Task task = fixtureTask(QStringLiteral("t"), QStringLiteral("t"), c.due);
        // A case without a deadline leaves the field as the fixture made it. With today at 6
        // March, a deadline of 5 March keeps the task where it is and one of 6 March still lets it
        // move.
        if (c.deadline)
            task.deadline = DateTime::utc(c.deadline->year(), c.deadline->month(), c.deadline->day());
        EXPECT_EQ(movableOverdueTasks({std::make_shared<const Task>(task)}, today).size(), c.movable ? 1U : 0U);
    }
}

TEST(MoveToTodayTest, TheToastCountsWhatMovedOfWhatWasTried)
{
    EXPECT_EQ(movedToTodayText(3, 3), QStringLiteral("3 tasks moved to today"));
    EXPECT_EQ(movedToTodayText(1, 1), QStringLiteral("1 task moved to today"));
    EXPECT_EQ(movedToTodayText(2, 3), QStringLiteral("2 of 3 tasks moved to today"));
    // The noun follows the tried count: one moved of two still reads "tasks".
    EXPECT_EQ(movedToTodayText(1, 2), QStringLiteral("1 of 2 tasks moved to today"));
}

} // namespace
} // namespace quellory
