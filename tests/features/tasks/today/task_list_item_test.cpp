// How a task list makes its items: entry delays and drop slots, and the completed history's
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

TEST(TaskListItemTest, NoDropSlotsWhileSelectingOrInCompletedLists)
{
    EXPECT_TRUE(taskListOffersDropSlots(false, false));
    EXPECT_FALSE(taskListOffersDropSlots(false, true)) << "selecting";
    EXPECT_FALSE(taskListOffersDropSlots(true, false)) << "a completed list";
    EXPECT_FALSE(taskListOffersDropSlots(true, true));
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
