// Find in list: the status text, stepping through matches with wrap-around, the recount and what a
// query matches.
#include "features/tasks/lists/find_in_list.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(FindInListTest, StatusText)
{
    EXPECT_EQ(findStatusText(QStringLiteral("   "), 3, 0), QString());
    EXPECT_EQ(findStatusText(QStringLiteral("milk"), 0, 0), QStringLiteral("No results"));
    EXPECT_EQ(findStatusText(QStringLiteral("milk"), 5, 1), QStringLiteral("2 of 5"));
}

TEST(FindInListTest, StepsWrapAroundAndANewQueryStartsAtTheFirstMatch)
{
    InScreenFindState state = withMatchCount(withFindQuery(openedFind(closedFind()), QStringLiteral("a")), 3);
    state = previousMatch(state);
    EXPECT_EQ(state.currentMatchIndex, 2) << "Shift+Enter on the first goes to the last";
    state = nextMatch(state);
    EXPECT_EQ(state.currentMatchIndex, 0) << "Next on the last goes to the first";
    state = nextMatch(nextMatch(state));
    state = withFindQuery(state, QStringLiteral("ab"));
    EXPECT_EQ(state.currentMatchIndex, 0);
    // The list shrinks under the current match: it moves to the new last one.
    state = withMatchCount(nextMatch(nextMatch(state)), 2);
    EXPECT_EQ(state.currentMatchIndex, 1);
    state = withMatchCount(state, 0);
    EXPECT_EQ(nextMatch(state).currentMatchIndex, 0);
    EXPECT_EQ(closedFind(), InScreenFindState{});
    EXPECT_TRUE(openedFind(state).isOpen);
}

TEST(FindInListTest, TasksMatchOnTheirTitleOrDescriptionNotesOnTitleOrContent)
{
    Task task;
    task.title = QStringLiteral("Buy [[[Milk]]](note:n1) today");
    task.description = QStringLiteral("From the **corner** shop");
    EXPECT_TRUE(taskMatchesFind(task, QStringLiteral("  milk ")));
    EXPECT_TRUE(taskMatchesFind(task, QStringLiteral("corner shop")));
    EXPECT_FALSE(taskMatchesFind(task, QStringLiteral("   ")));
    EXPECT_FALSE(taskMatchesFind(task, QStringLiteral("note:n1")));
    Note note;
    note.title = QStringLiteral("Ideas");
    note.content = QStringLiteral("A garden bench");
    EXPECT_TRUE(noteMatchesFind(note, QStringLiteral("GARDEN")));
    EXPECT_FALSE(noteMatchesFind(note, QStringLiteral("")));
}

} // namespace
} // namespace quellory
