#include "core/items/lists/open_task_index.h"

#include "core/items/lists/task_days.h"

#include <algorithm>
#include <iterator>

namespace quellory {

namespace {

using TaskShelf = QSet<TaskRef>;
using ShelvesByPlace = QHash<QString, TaskShelf>;

void shelve(ShelvesByPlace &shelves, const QString &key, const TaskRef &task)
{
    shelves[key].insert(task);
}

void unshelve(ShelvesByPlace &shelves, const QString &key, const TaskRef &task)
{
    const auto shelf = shelves.find(key);
    if (shelf != shelves.end() && shelf->remove(task) && shelf->isEmpty())
        shelves.erase(shelf);
}

std::vector<TaskRef> tasksOn(const TaskShelf &shelf)
{
    std::vector<TaskRef> tasks;
    tasks.reserve(shelf.size());
    tasks.insert(tasks.end(), shelf.begin(), shelf.end());
    return tasks;
}

std::vector<TaskRef> tasksOn(const ShelvesByPlace &shelves, const QString &key)
{
    const auto shelf = shelves.constFind(key);
    return shelf == shelves.cend() ? std::vector<TaskRef>() : tasksOn(*shelf);
}

} // namespace

OpenTaskIndex::Filing OpenTaskIndex::filingOf(const TaskRef &task)
{
    if (task->completedAt)
        return {};
    const bool topLevel = !task->parentId;
    // The attention day (taskAttentionDay) from the two days read once: every task is filed.
    const std::optional<QDate> due = taskDueDay(*task);
    const std::optional<QDate> deadline = taskDeadlineDay(*task);
    const bool deadlineFirst = due && deadline && *deadline < *due;
    return {.day = (deadlineFirst || !due ? deadline : due).value_or(QDate()),
            .deadlineFirst = deadlineFirst,
            .inbox = topLevel && !task->areaId && !task->projectId,
            .project = topLevel && task->projectId.has_value(),
            .areaAlone = topLevel && task->areaId && !task->projectId};
}

void OpenTaskIndex::file(const Filing &filing, const TaskRef &task)
{
    if (filing.day.isValid())
        m_byDay[filing.day].insert(task);
    if (filing.deadlineFirst)
        m_deadlineFirst.insert(task);
    if (filing.inbox)
        m_inbox.insert(task);
    if (filing.project)
        shelve(m_byProject, *task->projectId, task);
    if (filing.areaAlone)
        shelve(m_byAreaAlone, *task->areaId, task);
}

void OpenTaskIndex::unfile(const Filing &filing, const TaskRef &task)
{
    if (filing.day.isValid()) {
        const auto shelf = m_byDay.find(filing.day);
        if (shelf != m_byDay.end() && shelf->second.remove(task) && shelf->second.isEmpty())
            m_byDay.erase(shelf);
    }
    if (filing.deadlineFirst)
        m_deadlineFirst.remove(task);
    if (filing.inbox)
        m_inbox.remove(task);
    if (filing.project)
        unshelve(m_byProject, *task->projectId, task);
    if (filing.areaAlone)
        unshelve(m_byAreaAlone, *task->areaId, task);
}

void OpenTaskIndex::noteChange(OpenTaskFilingChanges &changes, const Filing &filing)
{
    changes.days = changes.days || filing.day.isValid();
    changes.inbox = changes.inbox || filing.inbox;
    changes.places = changes.places || filing.project || filing.areaAlone;
}

OpenTaskFilingChanges OpenTaskIndex::bringTo(const std::shared_ptr<const DecodedList<Task>> &list)
{
    // Days worked out in another zone are stale: every task is filed again.
    if (m_zone != taskDayZoneGeneration()) {
        m_zone = taskDayZoneGeneration();
        m_filings.clear();
        m_byDay.clear();
        m_deadlineFirst.clear();
        m_inbox.clear();
        m_byProject.clear();
        m_byAreaAlone.clear();
    }
    OpenTaskFilingChanges changes;
    // A record that moved far in the list is reported both as new and as gone: the shelves are keyed
    // by the record, so it is forgotten first and filed after, or it would end up on no shelf.
    std::vector<std::pair<Filing, TaskRef>> toFile;
    m_filings.update(
        list, filingOf, [&](const Filing &filing, const TaskRef &task) { toFile.emplace_back(filing, task); },
        [&](const Filing &filing, const TaskRef &task) {
            unfile(filing, task);
            noteChange(changes, filing);
        });
    for (const auto &[filing, task] : toFile) {
        file(filing, task);
        noteChange(changes, filing);
    }
    return changes;
}

std::vector<TaskRef> OpenTaskIndex::dueBefore(QDate day, bool includingDay) const
{
    std::vector<TaskRef> tasks;
    const auto end = includingDay ? m_byDay.upper_bound(day) : m_byDay.lower_bound(day);
    for (auto shelf = m_byDay.begin(); shelf != end; ++shelf) {
        tasks.insert(tasks.end(), shelf->second.begin(), shelf->second.end());
    }
    return tasks;
}

std::vector<TaskRef> OpenTaskIndex::dueWithin(QDate first, QDate last) const
{
    std::vector<TaskRef> tasks;
    const auto dueInRange = [first, last](const TaskRef &task) {
        const std::optional<QDate> due = taskDueDay(task);
        return due && *due >= first && *due <= last;
    };
    // A task is filed by its due day unless its deadline comes first: those filed before `first`
    // are among the few kept apart.
    for (auto shelf = m_byDay.lower_bound(first); shelf != m_byDay.end() && shelf->first <= last; ++shelf)
        std::ranges::copy_if(shelf->second, std::back_inserter(tasks), dueInRange);
    for (const TaskRef &task : m_deadlineFirst) {
        if (taskAttentionDay(task) < first && dueInRange(task))
            tasks.push_back(task);
    }
    return tasks;
}

std::vector<TaskRef> OpenTaskIndex::attendedWithin(QDate first, QDate last) const
{
    std::vector<TaskRef> tasks;
    for (auto shelf = m_byDay.lower_bound(first); shelf != m_byDay.end() && shelf->first <= last; ++shelf)
        tasks.insert(tasks.end(), shelf->second.begin(), shelf->second.end());
    return tasks;
}

std::vector<TaskRef> OpenTaskIndex::inbox() const
{
    return tasksOn(m_inbox);
}

std::vector<TaskRef> OpenTaskIndex::inProject(const QString &projectId) const
{
    return tasksOn(m_byProject, projectId);
}

std::vector<TaskRef> OpenTaskIndex::inAreaAlone(const QString &areaId) const
{
    return tasksOn(m_byAreaAlone, areaId);
}

} // namespace quellory
