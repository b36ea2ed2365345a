#include "features/tasks/listprefs/task_sort.h"

#include "features/tasks/tokens/title_tokens.h"

#include <algorithm>

namespace quellory {

namespace {

int priorityWeight(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return 3;
    case TaskPriority::medium:
        return 2;
    case TaskPriority::low:
        return 1;
    default:
        return 0;
    }
}

// Low first, then medium, high; no priority last.
int priorityRank(TaskPriority priority)
{
    const int weight = priorityWeight(priority);
    return weight == 0 ? 999 : weight;
}

// A task's place in a sort, read out of it once rather than in every comparison: the sort option's
// key in `first` and `second`, then the stored order (sortOrder, newer first, id). A reversed
// instant is its bitwise complement, which orders backwards and cannot overflow.
struct SortKey {
    qint64 first = 0;
    qint64 second = 0;
    qint64 sortOrder = 0;
    qint64 newerFirst = 0;
    QString title; // the title as lists show it, for the alphabetical sorts
    TaskRef task;
};

// Undated tasks go last in both directions.
void setDueKey(SortKey &key, const Task &task, bool descending)
{
    key.first = task.dueDate ? 0 : 1;
    if (task.dueDate) {
        const qint64 due = task.dueDate->microsecondsSinceEpoch();
        key.second = descending ? ~due : due;
    }
}

void setPrimaryKey(SortKey &key, const Task &task, TaskSortOption option)
{
    const qint64 created = task.createdAt.microsecondsSinceEpoch();
    using enum TaskSortOption;
    switch (option) {
    case dueDate:
        setDueKey(key, task, false);
        break;
    case dueDateDesc:
        setDueKey(key, task, true);
        break;
    case priority:
        key.first = -priorityWeight(task.priority);
        break;
    case priorityAsc:
        key.first = priorityRank(task.priority);
        break;
    case dateCreated:
        key.first = ~created;
        break;
    case dateCreatedAsc:
        key.first = created;
        break;
    case alphabetical:
    case alphabeticalDesc: // on the titles, which the comparison reads itself
    case manual:
        break;
    }
}

bool beforeByStoredOrder(const SortKey &a, const SortKey &b)
{
    if (a.sortOrder != b.sortOrder)
        return a.sortOrder < b.sortOrder;
    if (a.newerFirst != b.newerFirst)
        return a.newerFirst < b.newerFirst;
    return a.task->id < b.task->id;
}

} // namespace

bool taskBeforeByPosition(const Task &a, const Task &b)
{
    if (a.sortOrder != b.sortOrder)
        return a.sortOrder < b.sortOrder;
    if (const int created = a.createdAt.compareTo(b.createdAt); created != 0)
        return created > 0;
    return a.id < b.id;
}

namespace {

// A title as lists show it, every mention as "@" and its name, lower-cased.
QString displayTitleSortKey(const QString &title)
{
    return plainTextFromMentionMarkup(title).toLower();
}

std::vector<SortKey> sortKeysOf(std::vector<TaskRef> &tasks, TaskSortOption option, bool byTitle)
{
    std::vector<SortKey> keys(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        SortKey &key = keys[i];
        const Task &task = *tasks[i];
        setPrimaryKey(key, task, option);
        key.sortOrder = task.sortOrder;
        key.newerFirst = ~task.createdAt.microsecondsSinceEpoch();
        if (byTitle)
            key.title = displayTitleSortKey(task.title);
        key.task = std::move(tasks[i]);
    }
    return keys;
}

} // namespace

std::vector<TaskRef> sortTasksByOption(std::vector<TaskRef> tasks, TaskSortOption option)
{
    const bool byTitle = option == TaskSortOption::alphabetical || option == TaskSortOption::alphabeticalDesc;
    std::vector<SortKey> keys = sortKeysOf(tasks, option, byTitle);
    if (byTitle) {
        const bool descending = option == TaskSortOption::alphabeticalDesc;
        std::sort(keys.begin(), keys.end(), [descending](const SortKey &a, const SortKey &b) {
            if (const int order = QString::compare(a.title, b.title); order != 0)
                return descending ? order > 0 : order < 0;
            return beforeByStoredOrder(a, b);
        });
    } else {
        std::sort(keys.begin(), keys.end(), [](const SortKey &a, const SortKey &b) {
            if (a.first != b.first)
                return a.first < b.first;
            if (a.second != b.second)
                return a.second < b.second;
            return beforeByStoredOrder(a, b);
        });
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        tasks[i] = std::move(keys[i].task);
    return tasks;
}

} // namespace quellory
