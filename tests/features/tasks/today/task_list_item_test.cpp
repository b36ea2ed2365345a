// How a task list makes its items: entry delays, drop slots and taps, and the completed history's
// older-tasks button and count.
#include "features/tasks/row/task_list_item.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using std::chrono::milliseconds;

TEST(TaskListItemTest, RowsEnterTwentyFiveMillisecondsApartUpToAQuarterSecond)
{
    // Rows are counted from 1 here, indices from 0.
    const struct {
        int row;
        milliseconds delay;
    } cases[] = {{1, milliseconds(0)}, {2, milliseconds(25)}, {5, milliseconds(100)}, {10, milliseconds(225)},
                 {11, milliseconds(250)}, {12, milliseconds(250)}, {400, milliseconds(250)}};
    for (const auto &c : cases)
        EXPECT_EQ(taskListEntryDelay(c.row - 1), c.delay) << "row " << c.row;
    EXPECT_EQ(taskListEntryDelay(-3), milliseconds(0));
}

TEST(TaskListItemTest, TheDelayCountsFromTheSectionsFirstRowInTheWholeList)
{
    const TaskListSection second{/*firstIndex*/ 4, /*hasDefaultTap*/ false, /*completedListMode*/ false};
    const TaskListItemPlan plan = planTaskListItem(second, 3, false);
    EXPECT_EQ(plan.globalIndex, 7);
    EXPECT_EQ(plan.entryDelay, milliseconds(175));
    EXPECT_EQ(plan.dropSlotIndex, 4);
}

TEST(TaskListItemTest, NoDropSlotsWhileSelectingOrInCompletedLists)
{
    const struct {
        const char *name;
        bool completedList;
        bool selecting;
        bool slot;
        TaskListItemTap tap;
    } cases[] = {
        {"open list", false, false, true, TaskListItemTap::defaultHandler},
        {"selecting", false, true, false, TaskListItemTap::toggleSelection},
        {"completed list", true, false, false, TaskListItemTap::defaultHandler},
        {"completed list while selecting", true, true, false, TaskListItemTap::toggleSelection},
    };
    for (const auto &c : cases) {
        const TaskListSection section{0, true, c.completedList};
        const TaskListItemPlan plan = planTaskListItem(section, 0, c.selecting);
        EXPECT_EQ(plan.withDropSlot, c.slot) << c.name;
        EXPECT_EQ(taskListOffersDropSlots(c.completedList, c.selecting), c.slot) << c.name;
        EXPECT_EQ(plan.tap, c.tap) << c.name;
    }
    // When the selection ends the slots come back.
    EXPECT_TRUE(planTaskListItem({}, 0, false).withDropSlot);
    EXPECT_EQ(planTaskListItem({}, 0, false).tap, TaskListItemTap::none) << "no default handler";
}

TEST(TaskListItemTest, OlderCompletedButtonNeedsShowCompletedAndOlderPages)
{
    EXPECT_TRUE(olderCompletedButtonShown(true, true));
    EXPECT_FALSE(olderCompletedButtonShown(false, true)) << "Show completed off";
    EXPECT_FALSE(olderCompletedButtonShown(true, false));
}

TEST(TaskListItemTest, CompletedCountUsesThousandsSeparators)
{
    EXPECT_EQ(completedCountText(1234, 20000), QStringLiteral("1,234 of 20,000"));
    EXPECT_EQ(completedCountText(0, 7), QStringLiteral("0 of 7"));
}

} // namespace
} // namespace quellory
