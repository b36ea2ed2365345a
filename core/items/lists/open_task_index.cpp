#include "core/items/lists/open_task_index.h"

#include "core/items/lists/task_days.h"

namespace quellory {

OpenTaskIndex::Filing OpenTaskIndex::filingOf(const TaskRef &task)
{
    if (task->completedAt)
        return {};
    return {taskAttentionDay(task), !task->parentId && !task->areaId && !task->projectId};
}

void OpenTaskIndex::file(const Filing &filing, const TaskRef &task)
{
    if (filing.day)
        m_byDay[*filing.day].emplace(task.get(), task);
    if (filing.inbox)
        m_inbox.emplace(task.get(), task);
}

void OpenTaskIndex::unfile(const Filing &filing, const TaskRef &task)
{
    if (filing.day) {
        const auto shelf = m_byDay.find(*filing.day);
        if (shelf != m_byDay.end() && shelf->second.erase(task.get()) && shelf->second.empty())
            m_byDay.erase(shelf);
    }
    if (filing.inbox)
        m_inbox.erase(task.get());
}

bool OpenTaskIndex::bringTo(const std::shared_ptr<const DecodedList<Task>> &list)
{
    // Days worked out in another zone are stale: every task is filed again.
    if (m_zone != taskDayZoneGeneration()) {
        m_zone = taskDayZoneGeneration();
        m_filings.clear();
        m_byDay.clear();
        m_inbox.clear();
    }
    bool changed = false;
    const auto noteChange = [&changed](const Filing &filing) { changed = changed || filing.day || filing.inbox; };
    // A record that moved far in the list is reported both as new and as gone: the shelves are keyed
    // by the record, so it is forgotten first and filed after, or it would end up on no shelf.
    std::vector<std::pair<Filing, TaskRef>> toFile;
    m_filings.update(
        list, filingOf, [&](const Filing &filing, const TaskRef &task) { toFile.emplace_back(filing, task); },
        [&](const Filing &filing, const TaskRef &task) {
            unfile(filing, task);
            noteChange(filing);
        });
    for (const auto &[filing, task] : toFile) {
        file(filing, task);
        noteChange(filing);
    }
    return changed;
}

std::vector<TaskRef> OpenTaskIndex::dueBefore(QDate day, bool includingDay) const
{
    std::vector<TaskRef> tasks;
    const auto end = includingDay ? m_byDay.upper_bound(day) : m_byDay.lower_bound(day);
    for (auto shelf = m_byDay.begin(); shelf != end; ++shelf) {
        for (const auto &[address, task] : shelf->second)
            tasks.push_back(task);
    }
    return tasks;
}

std::vector<TaskRef> OpenTaskIndex::inbox() const
{
    std::vector<TaskRef> tasks;
    tasks.reserve(m_inbox.size());
    for (const auto &[address, task] : m_inbox)
        tasks.push_back(task);
    return tasks;
}

} // namespace quellory
