#pragma once

// Moving tasks between places and lists: into an area one task at a time, and into a project or the
// Inbox (or a plain reorder) as one optimistic reordering of the target list.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace quellory {

// Each position that is not above its predecessor becomes the predecessor + 1.
std::vector<qint64> makePositionsIncreasing(std::vector<qint64> positions);
// Renumbering: index * 1000; otherwise the positions sorted and made strictly increasing.
std::vector<qint64> renumberPositions(std::vector<qint64> positions, bool renumber);

// The task at `position` with version + 1; into a project also in `target` (none: no project), out
// of any area, keeping its section only when it already was in that project.
Task movedIntoProjectCopy(const Task &task, qint64 position, bool intoProject,
                          const std::optional<QString> &target);

// The open loaded tasks that are not moved and already belong to the target (none: no area and no
// project), by position, then the moved tasks by position.
std::vector<Task> orderForProjectMove(const std::vector<Task> &moved, const std::optional<QString> &target,
                                      const std::vector<Task> &loaded);

struct TaskUpdate {
    // The change to a new area and project; clear flags only for what the task had and loses.
    static UpdateTaskRequest forLocation(const Task &task, const std::optional<QString> &areaId,
                                         const std::optional<QString> &projectId, qint64 expectedVersion);
};

class TaskOrganizer final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Into the area, outside any project. Failures are rethrown after the rollback.
    QCoro::Task<> moveToArea(Task task, QString areaId);
    // Into the project (none: the Inbox) behind its open tasks. Failures are rethrown.
    QCoro::Task<> moveTasksToProject(std::vector<Task> tasks, std::optional<QString> projectId);
    // The tasks in their new order; a project id (empty: the Inbox) moves them there and renumbers,
    // none keeps their place and only raises positions. Failures are rethrown after the rollback.
    QCoro::Task<> applyOrder(std::vector<Task> ordered, std::optional<QString> projectId);

    // Replaces the loaded tasks with these ids; none is added.
    void replaceTasks(const std::vector<Task> &tasks);
    // Replaces each answered task whose version is not lower than the local copy's.
    void adoptAnswered(const std::vector<Task> &answered);
    void restoreList(const std::vector<Task> &list);
    void invalidateMoveCounts(const std::set<QString> &affectedProjects, const std::vector<Task> &tasks);
};

extern const NotifierProvider<TaskOrganizer> taskOrganizationProvider;

// The loaded list of tasksProvider (empty when not loaded).
std::vector<Task> loadedTasks(ProviderContainer &container);

} // namespace quellory
