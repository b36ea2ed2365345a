#include "features/tasks/listprefs/task_sort.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TaskRef make(const char *id, const char *title, std::optional<int> dueDay, TaskPriority priority,
             int createdDay, qint64 sortOrder)
{
    Task task;
    task.id = QString::fromUtf8(id);
    task.title = QString::fromUtf8(title);
    task.priority = priority;
    task.sortOrder = sortOrder;
    task.createdAt = DateTime::utc(2024, 3, createdDay);
    if (dueDay)
        task.dueDate = DateTime::utc(2024, 3, *dueDay);
    return std::make_shared<const Task>(std::move(task));
}

QString ids(const std::vector<TaskRef> &tasks)
{
    QStringList out;
    for (const auto &task : tasks)
        out << task->id;
    return out.join(u' ');
}

TEST(TaskSort, EveryOptionOrdersWithTheStoredOrderAsTieBreak)
{
    // a and b share sortOrder 1: b is newer, so b comes first in the stored order.
    const std::vector<TaskRef> tasks = {
        make("a", "pears", 5, TaskPriority::high, 1, 1),
        make("b", "Apples", std::nullopt, TaskPriority::none, 3, 1),
        make("c", "bread", 2, TaskPriority::low, 2, 0),
        make("d", "Apples", 9, TaskPriority::medium, 4, 2),
    };
    const std::pair<TaskSortOption, const char *> cases[] = {
        {TaskSortOption::manual, "c b a d"},           {TaskSortOption::dueDate, "c a d b"},
        {TaskSortOption::dueDateDesc, "d a c b"},      {TaskSortOption::priority, "a d c b"},
        {TaskSortOption::priorityAsc, "c d a b"},      {TaskSortOption::alphabetical, "b d c a"},
        {TaskSortOption::alphabeticalDesc, "a c b d"}, {TaskSortOption::dateCreated, "d b c a"},
        {TaskSortOption::dateCreatedAsc, "a c b d"},
    };
    for (const auto &[option, expected] : cases) {
        SCOPED_TRACE(enumName(option).toStdString());
        EXPECT_EQ(ids(sortTasksByOption(tasks, option)), QString::fromUtf8(expected));
    }
    EXPECT_EQ(ids(tasks), QStringLiteral("a b c d")) << "the input is not changed";
}

TEST(TaskSort, NameSortsReadMentionsAsAtAndTheirName)
{
    // Stored markup would order by the note ids ("a" before "z"); the shown names order plan first.
    const std::vector<TaskRef> tasks = {
        make("r", "[[[Budget]]](note:a) review", std::nullopt, TaskPriority::none, 1, 1),
        make("p", "[[[Budget]]](note:z) plan", std::nullopt, TaskPriority::none, 2, 2),
        make("b", "basket", std::nullopt, TaskPriority::none, 3, 3),
    };
    EXPECT_EQ(ids(sortTasksByOption(tasks, TaskSortOption::alphabetical)), QStringLiteral("p r b"));
    EXPECT_EQ(ids(sortTasksByOption(tasks, TaskSortOption::alphabeticalDesc)), QStringLiteral("b r p"));
}

} // namespace
} // namespace quellory
