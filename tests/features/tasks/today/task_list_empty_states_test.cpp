// The task list screens' empty states: each screen's words, the add button only on wide windows,
// Today's line, the filter notice and the empty Completed history.
#include "features/tasks/today/task_list_empty_states.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Calls the functions that make the empty states and compares the TodayStatus each returns: its
// kind, words and buttons. No view is built and no state is shared, so the tests can run in any
// order. The first three vary the arguments, and the last checks a state that takes none.
TEST(TaskListEmptyStatesTest, EachScreenHasItsWordsAndAddTaskOnlyOnWideWindows)
{
    const struct {
        ListEmptyScreen screen;
        const char *title;
        const char *text;
    } cases[] = {
        {ListEmptyScreen::inbox, "Your inbox is empty",
         "Tasks and notes with no project or area wait here until you give them one."},
        {ListEmptyScreen::someday, "Nothing parked", "Tasks without a date wait here until you schedule them."},
        {ListEmptyScreen::next7days, "No tasks in the next 7 days", "Nothing is due between tomorrow and next week."},
        {ListEmptyScreen::tomorrow, "No tasks for tomorrow", "Nothing is due tomorrow yet."},
    };
    for (const auto &c : cases) {
        // The second argument says that the window is compact: false asks for the wide form, which
        // has the add button.
        const TodayStatus wide = listEmptyState(c.screen, false);
        EXPECT_EQ(wide.kind, TodayStatusKind::emptyState);
        EXPECT_EQ(wide.title, QString::fromUtf8(c.title));
        EXPECT_EQ(wide.message, QString::fromUtf8(c.text));
        EXPECT_TRUE(wide.addTaskButton) << c.title;
        // Width changes the button, not the title, so the compact form is checked against the wide
        // one.
        const TodayStatus compact = listEmptyState(c.screen, true);
        EXPECT_EQ(compact.title, wide.title);
        EXPECT_FALSE(compact.addTaskButton) << c.title << " on a window narrower than 600";
    }
}

TEST(TaskListEmptyStatesTest, TodaysLineSaysWhetherSomethingWasCompletedToday)
{
    EXPECT_EQ(todayEmptyLine(false).message, QStringLiteral("No tasks due today."));
    EXPECT_EQ(todayEmptyLine(true).message, QStringLiteral("No tasks left for today."));
    // This state is a line of text without a heading, so its words are all in the message.
    EXPECT_TRUE(todayEmptyLine(true).title.isEmpty());
}

TEST(TaskListEmptyStatesTest, TheFilterNoticeNamesThePriorityAndThePlace)
{
    const struct {
        TaskPriorityFilter filter;
        FilteredEmptyPlace place;
        const char *text;
    } cases[] = {
        {TaskPriorityFilter::high, FilteredEmptyPlace::inbox, "No high priority tasks in inbox."},
        {TaskPriorityFilter::medium, FilteredEmptyPlace::someday, "No medium priority tasks in someday."},
        {TaskPriorityFilter::low, FilteredEmptyPlace::today, "No low priority tasks for today."},
    };
    for (const auto &c : cases) {
        const TodayStatus status = filteredEmptyState(c.filter, c.place);
        EXPECT_EQ(status.kind, TodayStatusKind::noMatchingTasks);
        EXPECT_EQ(status.title, QStringLiteral("No matching tasks"));
        EXPECT_EQ(status.message, QString::fromUtf8(c.text));
        EXPECT_TRUE(status.clearFilters);
    }
}

TEST(TaskListEmptyStatesTest, TheCompletedHistorysEmptyState)
{
    const TodayStatus status = completedEmptyState();
    // The history has a kind of its own, separate from the emptyState of the other lists, so code
    // that switches on the kind must handle both.
    EXPECT_EQ(status.kind, TodayStatusKind::completedEmpty);
    EXPECT_EQ(status.title, QStringLiteral("No completed tasks"));
    EXPECT_EQ(status.message, QStringLiteral("Finished tasks collect here, newest first."));
    // There is no width to pass here: tasks arrive in this list by being finished, so an add
    // button is not offered.
    EXPECT_FALSE(status.addTaskButton);
}

} // namespace
} // namespace quellory
