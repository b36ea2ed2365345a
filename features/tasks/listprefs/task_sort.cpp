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

template <class T> int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Undated tasks go last in both directions.
int compareDue(const Task &a, const Task &b, bool descending)
{
    if (!a.dueDate || !b.dueDate)
        return compareValues(!a.dueDate, !b.dueDate);
    const int order = a.dueDate->compareTo(*b.dueDate);
    return descending ? -order : order;
}

int comparePrimary(const Task &a, const Task &b, TaskSortOption option)
{
    using enum TaskSortOption;
    switch (option) {
    case dueDate:
        return compareDue(a, b, false);
    case dueDateDesc:
        return compareDue(a, b, true);
    case priority:
        return compareValues(priorityWeight(b.priority), priorityWeight(a.priority));
    case priorityAsc:
        return compareValues(priorityRank(a.priority), priorityRank(b.priority));
    case dateCreated:
        return b.createdAt.compareTo(a.createdAt);
    case dateCreatedAsc:
        return a.createdAt.compareTo(b.createdAt);
    case alphabetical:
    case alphabeticalDesc: // sorted on their titles' keys by sortByTitle
    case manual:
        break;
    }
    return 0;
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

// The alphabetical sorts work the key out once per task, not once per comparison.
std::vector<TaskRef> sortByTitle(std::vector<TaskRef> tasks, bool descending)
{
    std::vector<std::pair<QString, TaskRef>> keyed;
    keyed.reserve(tasks.size());
    for (auto &task : tasks)
        keyed.emplace_back(displayTitleSortKey(task->title), std::move(task));
    std::sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
        const int order = descending ? compareValues(b.first, a.first) : compareValues(a.first, b.first);
        return order != 0 ? order < 0 : taskBeforeByPosition(*a.second, *b.second);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        tasks[i] = std::move(keyed[i].second);
    return tasks;
}

} // namespace

std::vector<TaskRef> sortTasksByOption(std::vector<TaskRef> tasks, TaskSortOption option)
{
    if (option == TaskSortOption::alphabetical || option == TaskSortOption::alphabeticalDesc)
        return sortByTitle(std::move(tasks), option == TaskSortOption::alphabeticalDesc);
    std::sort(tasks.begin(), tasks.end(), [option](const TaskRef &a, const TaskRef &b) {
        const int order = comparePrimary(*a, *b, option);
        return order != 0 ? order < 0 : taskBeforeByPosition(*a, *b);
    });
    return tasks;
}

} // namespace quellory
