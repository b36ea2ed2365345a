#include "core/items/lists/open_task_index.h"

#include "core/items/lists/task_days.h"
#include "platform/memory/prefetch.h"

#include <algorithm>
#include <iterator>

namespace quellory {

namespace {

using TaskShelf = std::vector<TaskRef>;
using LeavingTasks = std::vector<const Task *>;

// Takes `leaving` off `shelf`, one pass over the shelf; true when that leaves it empty.
bool takeOffShelf(TaskShelf &shelf, LeavingTasks &leaving)
{
    if (leaving.size() == 1) {
        const auto found = std::ranges::find_if(
            shelf, [task = leaving.front()](const TaskRef &filed) { return filed.get() == task; });
        if (found != shelf.end()) {
            *found = std::move(shelf.back());
            shelf.pop_back();
        }
    } else {
        std::ranges::sort(leaving);
        std::erase_if(shelf, [&leaving](const TaskRef &filed) {
            return std::ranges::binary_search(leaving, filed.get());
        });
    }
    return shelf.empty();
}

// The same for each shelf of `shelves` that tasks leave, dropping the shelves left empty.
void takeOffShelves(std::map<QDate, TaskShelf> &shelves, std::map<QDate, LeavingTasks> &leaving)
{
    for (auto &[day, tasks] : leaving) {
        const auto shelf = shelves.find(day);
        if (shelf != shelves.end() && takeOffShelf(shelf->second, tasks))
            shelves.erase(shelf);
    }
}

} // namespace

struct OpenTaskIndex::Leaving {
    std::map<QDate, LeavingTasks> byDay;
    LeavingTasks deadlineFirst;
    LeavingTasks inbox;
    // By the place's slot.
    std::map<std::size_t, LeavingTasks> byProject;
    std::map<std::size_t, LeavingTasks> byAreaAlone;
};

OpenTaskIndex::Shelf &OpenTaskIndex::PlaceShelves::shelfOf(const QString &key)
{
    const std::size_t slot = keys.slotOf(key);
    if (slot == shelves.size())
        shelves.emplace_back();
    return shelves[slot];
}

std::vector<TaskRef> OpenTaskIndex::PlaceShelves::tasksOf(const QString &key) const
{
    const std::optional<std::size_t> slot = keys.find(key);
    return slot ? shelves[*slot] : std::vector<TaskRef>();
}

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

void OpenTaskIndex::file(const Filing &filing, TaskRef task)
{
    if (filing.day.isValid())
        m_byDay[filing.day].push_back(task);
    if (filing.deadlineFirst)
        m_deadlineFirst.push_back(task);
    // A top-level task is on one place's shelf at most.
    if (filing.inbox)
        m_inbox.push_back(std::move(task));
    else if (filing.project)
        m_byProject.shelfOf(*task->projectId).push_back(std::move(task));
    else if (filing.areaAlone)
        m_byAreaAlone.shelfOf(*task->areaId).push_back(std::move(task));
}

void OpenTaskIndex::noteLeaving(Leaving &leaving, const Filing &filing, const TaskRef &task)
{
    if (filing.day.isValid())
        leaving.byDay[filing.day].push_back(task.get());
    if (filing.deadlineFirst)
        leaving.deadlineFirst.push_back(task.get());
    if (filing.inbox)
        leaving.inbox.push_back(task.get());
    if (filing.project)
        leaving.byProject[m_byProject.keys.slotOf(*task->projectId)].push_back(task.get());
    if (filing.areaAlone)
        leaving.byAreaAlone[m_byAreaAlone.keys.slotOf(*task->areaId)].push_back(task.get());
}

void OpenTaskIndex::takeOff(Leaving &leaving)
{
    takeOffShelves(m_byDay, leaving.byDay);
    if (!leaving.deadlineFirst.empty())
        takeOffShelf(m_deadlineFirst, leaving.deadlineFirst);
    if (!leaving.inbox.empty())
        takeOffShelf(m_inbox, leaving.inbox);
    for (auto &[slot, tasks] : leaving.byProject)
        takeOffShelf(m_byProject.shelves[slot], tasks);
    for (auto &[slot, tasks] : leaving.byAreaAlone)
        takeOffShelf(m_byAreaAlone.shelves[slot], tasks);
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
        m_byProject = {};
        m_byAreaAlone = {};
    }
    OpenTaskFilingChanges changes;
    // A record that moved far in the list is reported both as new and as gone: the shelves hold it
    // by its address, so it is taken off first and filed after, or it would end up on no shelf.
    std::vector<std::pair<Filing, TaskRef>> toFile;
    if (!m_filings.list() && list)
        toFile.reserve(list->size());
    Leaving leaving;
    m_filings.updateComputingInParallel(
        list, filingOf,
        [&](const Filing &filing, const TaskRef &task) {
            if (filing.day.isValid() || filing.inbox || filing.project || filing.areaAlone)
                toFile.emplace_back(filing, task);
        },
        [&](const Filing &filing, const TaskRef &task) {
            noteLeaving(leaving, filing, task);
            noteChange(changes, filing);
        });
    takeOff(leaving);
    // Filing copies each task's pointer and reads its place: both are asked for some tasks ahead.
    constexpr std::size_t kAhead = 16;
    for (std::size_t k = 0; k < toFile.size(); ++k) {
        if (k + kAhead < toFile.size()) {
            const TaskRef &ahead = toFile[k + kAhead].second;
            prefetchCount(ahead);
            __builtin_prefetch(&ahead->projectId);
            __builtin_prefetch(&ahead->areaId);
        }
        auto &[filing, task] = toFile[k];
        noteChange(changes, filing);
        file(filing, std::move(task));
    }
    return changes;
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
    return m_inbox;
}

std::vector<TaskRef> OpenTaskIndex::inProject(const QString &projectId) const
{
    return m_byProject.tasksOf(projectId);
}

std::vector<TaskRef> OpenTaskIndex::inAreaAlone(const QString &areaId) const
{
    return m_byAreaAlone.tasksOf(areaId);
}

} // namespace quellory
