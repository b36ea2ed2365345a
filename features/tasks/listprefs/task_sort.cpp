#include "features/tasks/public/task_sort.h"

#include "core/items/tokens/title_tokens.h"

#include <algorithm>
#include <string>
#include <string_view>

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
    // The title as lists show it, for the alphabetical sorts: where it lies in the list's title
    // bytes and how many bytes it takes.
    std::size_t titleAt = 0;
    std::size_t titleBytes = 0;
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

// A title as lists show it, every mention as "@" and its name, lower-cased, appended to `bytes` as
// its UTF-16 code units high byte first, so that comparing the bytes compares the code units. Every
// mention opens with "[": a title without one in ASCII is lower-cased as it is copied.
void appendTitleKey(std::string &bytes, const QString &title)
{
    const bool plainAscii =
        std::ranges::all_of(title, [](QChar c) { return c.unicode() < 0x80 && c != u'['; });
    const QString lowered = plainAscii ? QString() : plainTextFromMentionMarkup(title).toLower();
    const QString &key = plainAscii ? title : lowered;
    const std::size_t at = bytes.size();
    bytes.resize(at + 2 * std::size_t(key.size()));
    char *out = bytes.data() + at;
    for (const QChar c : key) {
        const char16_t unit =
            plainAscii && c.unicode() - u'A' < 26u ? c.unicode() + (u'a' - u'A') : c.unicode();
        *out++ = char(unit >> 8);
        *out++ = char(unit & 0xFF);
    }
}

std::vector<SortKey> sortKeysOf(std::vector<TaskRef> &tasks, TaskSortOption option, std::string *titles)
{
    std::vector<SortKey> keys(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        SortKey &key = keys[i];
        const Task &task = *tasks[i];
        setPrimaryKey(key, task, option);
        key.sortOrder = task.sortOrder;
        key.newerFirst = ~task.createdAt.microsecondsSinceEpoch();
        if (titles) {
            key.titleAt = titles->size();
            appendTitleKey(*titles, task.title);
            key.titleBytes = titles->size() - key.titleAt;
        }
        key.task = std::move(tasks[i]);
    }
    return keys;
}

} // namespace

std::vector<TaskRef> sortTasksByOption(std::vector<TaskRef> tasks, TaskSortOption option)
{
    const bool byTitle = option == TaskSortOption::alphabetical || option == TaskSortOption::alphabeticalDesc;
    std::string titles;
    if (byTitle) {
        std::size_t units = 0;
        for (const TaskRef &task : tasks)
            units += std::size_t(task->title.size());
        titles.reserve(2 * units);
    }
    std::vector<SortKey> keys = sortKeysOf(tasks, option, byTitle ? &titles : nullptr);
    if (byTitle) {
        const bool descending = option == TaskSortOption::alphabeticalDesc;
        const auto titleOf = [&titles](const SortKey &key) {
            return std::string_view(titles).substr(key.titleAt, key.titleBytes);
        };
        std::sort(keys.begin(), keys.end(), [&](const SortKey &a, const SortKey &b) {
            if (const int order = titleOf(a).compare(titleOf(b)); order != 0)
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
