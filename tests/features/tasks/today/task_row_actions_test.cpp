// The row menu's entries by task state, the deadline note after a day change, the day-change and
// duplicate requests, and the task link.
#include "features/tasks/today/task_row_actions.h"

#include "features/tasks/lists/task_days.h"

#include "tests/features/tasks/row/row_test_support.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

QStringList keys(const std::vector<TaskMenuEntry> &entries)
{
    QStringList out;
    for (const auto &entry : entries)
        out << entry.key;
    return out;
}

class RowActionsTest : public ::testing::Test {
protected:
    RowClock clock;
    const QDate today = RowClock::today();
};

TEST_F(RowActionsTest, MenuOffersWhatFitsTheTask)
{
    Task plain = rowTask();
    Task dueToday = dueOn(rowTask(), 6);
    Task dueTomorrow = dueOn(rowTask(), 7);
    Task subtask = dueOn(rowTask(), 9);
    subtask.parentId = QStringLiteral("p");
    subtask.isRecurring = true;
    Task done = dueOn(rowTask(), 6);
    done.completedAt = DateTime::local(2024, 3, 6, 9);
    const QString always = "move,duplicate,copy_link";
    struct Case {
        const char *name;
        Task task;
        bool canRename;
        bool canSelect;
        QString expected;
    };
    const Case cases[] = {
        {"undated", plain, true, false, "complete,today,tomorrow,priority,rename," + always + ",delete"},
        {"due today", dueToday, false, false, "complete,tomorrow,someday,priority," + always + ",delete"},
        {"due tomorrow", dueTomorrow, true, true,
         "complete,today,someday,priority,rename," + always + ",select,delete"},
        {"recurring subtask", subtask, false, false,
         "complete,today,tomorrow,someday,priority,move,promote,duplicate,copy_link,skip,delete"},
        {"completed", done, true, true, "reopen," + always + ",select,delete"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = rowMenuEntries(c.task, today, c.canRename, c.canSelect);
        EXPECT_EQ(keys(entries).join(','), c.expected);
        for (const auto &entry : entries)
            EXPECT_EQ(entry.destructive, entry.key == u"delete");
    }
    EXPECT_EQ(rowMenuEntries(plain, today, false, false).back().label, "Delete task");
}

TEST_F(RowActionsTest, DeadlineNoteAfterADayChange)
{
    struct Case {
        const char *name;
        std::optional<int> deadlineDay;
        std::optional<QDate> newDay;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"no deadline", std::nullopt, std::nullopt, std::nullopt},
        {"new day before the deadline", 8, QDate(2024, 3, 7), std::nullopt},
        {"new day on the deadline", 8, QDate(2024, 3, 8), std::nullopt},
        {"someday with a passed deadline", 4, std::nullopt, "Its deadline has passed, so it stays in Overdue."},
        {"tomorrow with a deadline today", 6, QDate(2024, 3, 7), "Still due by its deadline today."},
        {"someday with a deadline tomorrow", 7, std::nullopt, "Still due by its deadline tomorrow."},
        {"someday with a deadline on Friday", 8, std::nullopt, "Still due by its deadline on Friday."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Task task = rowTask();
        if (c.deadlineDay)
            task.deadline = DateTime::utc(2024, 3, *c.deadlineDay);
        EXPECT_EQ(deadlineStaysOverdueNote(task, c.newDay, today), c.expected);
    }
}

TEST_F(RowActionsTest, DayChangeKeepsTheTimeOfDayOfATimedTask)
{
    const Task timed = dueOn(rowTask(), 4, std::pair{14, 30});
    const auto moved = moveToDayRequest(timed, QDate(2024, 3, 7));
    ASSERT_TRUE(moved.dueDate);
    EXPECT_EQ(moved.dueDate->toLocal().day(), 7);
    EXPECT_EQ(moved.dueDate->toLocal().hour(), 14);
    EXPECT_EQ(moved.dueDate->toLocal().minute(), 30);
    EXPECT_EQ(moved.hasDueTime, true);

    const auto undated = moveToDayRequest(rowTask(), QDate(2024, 3, 6));
    ASSERT_TRUE(undated.dueDate);
    EXPECT_EQ(undated.hasDueTime, false);
    EXPECT_EQ(*undated.dueDate, taskDayStart(QDate(2024, 3, 6)));

    const auto someday = somedayRequest();
    EXPECT_EQ(someday.clearDueDate, true);
    EXPECT_EQ(someday.reminderOffsets, QList<qint64>());
}

TEST_F(RowActionsTest, DuplicateCopiesTheContentButNotTheStructure)
{
    Task task = dueOn(rowTask(QStringLiteral("Plan trip")), 9, std::pair{9, 0});
    task.priority = TaskPriority::high;
    task.projectId = QStringLiteral("p1");
    task.reminderOffsets = {15};
    task.parentId = QStringLiteral("parent");
    task.noteId = QStringLiteral("n1");
    task.isRecurring = true;
    task.completedAt = DateTime::utc(2024, 3, 5);
    const auto copy = duplicateTaskRequest(task);
    EXPECT_EQ(copy.title, "Plan trip (copy)");
    EXPECT_EQ(copy.dueDate, task.dueDate);
    EXPECT_TRUE(copy.hasDueTime);
    EXPECT_EQ(copy.priority, TaskPriority::high);
    EXPECT_EQ(copy.projectId, task.projectId);
    EXPECT_EQ(copy.reminderOffsets, task.reminderOffsets);
    EXPECT_FALSE(copy.parentId);
    EXPECT_FALSE(copy.noteId);
    EXPECT_FALSE(copy.recurrence);
    EXPECT_FALSE(copy.completedAt);
    EXPECT_EQ(taskDeepLink(QStringLiteral("t42")), "quellory://tasks/t42");
}

} // namespace
} // namespace quellory::testing
