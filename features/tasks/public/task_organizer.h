#pragma once

// Moving tasks between places and lists: into an area one task at a time, and into a project or the
// Inbox (or a plain reorder) as one optimistic reordering of the target list.

#include "core/model/tasks_notes.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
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
                                      const std::vector<std::shared_ptr<const Task>> &loaded);

struct TaskUpdate {
    // The change to a new area and project; clear flags only for what the task had and loses.
    static UpdateTaskRequest forLocation(const Task &task, const std::optional<QString> &areaId,
                                         const std::optional<QString> &projectId, qint64 expectedVersion);
};

class TaskOrganizer final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // The tasks in their new order; a project id (empty: the Inbox) moves them there and renumbers,
    // none keeps their place and only raises positions. A refusal puts back the tasks it changed
    // (those nobody changed since) and is rethrown.
    QCoro::Task<> reorder(std::vector<Task> ordered, std::optional<QString> projectId);
    // Into the project (none: the Inbox) behind its open tasks. Failures are rethrown.
    QCoro::Task<> moveTasksToProject(std::vector<Task> tasks, std::optional<QString> projectId);
    // Into the area, outside any project and section. Failures are rethrown after the rollback.
    QCoro::Task<> moveTaskToArea(Task task, QString areaId);
    // Into a section of its project (none: no section). Answers the task as it now stands (the
    // service's copy, or the local one when queued), or none. Failures are rethrown.
    QCoro::Task<std::optional<Task>> moveTaskToSection(Task task, std::optional<QString> sectionId);
    // Into the section at `index` among its tasks (in display order); a task already there is only
    // reordered. The move and the new order show at once; the order is sent once the service has
    // answered the move (or the outbox kept it), so it reaches the service after the move.
    QCoro::Task<> moveTaskToSectionAt(Task task, int index, std::vector<Task> sectionTasks,
                                      std::optional<QString> sectionId);
    // To the insertion `index` (counted with the task still in place) of the list it is in.
    QCoro::Task<> reorderToIndex(Task task, int index, std::vector<Task> list);

    // Replaces the loaded tasks with these ids; none is added.
    void replaceTasks(const std::vector<Task> &tasks);
    // Replaces each answered task whose version is not lower than the local copy's.
    void adoptAnswered(const std::vector<Task> &answered);
    // Puts back each `before` task whose loaded copy is still the one in `applied`.
    void restoreUnchanged(const std::vector<Task> &applied, const std::vector<Task> &before);
    void invalidateMoveCounts(const std::set<QString> &affectedProjects, const std::vector<Task> &tasks);

private:
    // `callerShows`: the caller shows the change and puts the service's copy in the list itself; a
    // failure still puts the task back.
    QCoro::Task<std::optional<Task>> movePlacement(Task task, Task local, UpdateTaskRequest request,
                                                   bool callerShows);
    QCoro::Task<std::optional<Task>> moveIntoSection(Task task, std::optional<QString> sectionId,
                                                     bool callerShows);
};

extern const NotifierProvider<TaskOrganizer> taskOrganizationProvider;

// The loaded list of tasksProvider (empty when not loaded).
std::vector<Task> loadedTasks(ProviderContainer &container);
// The loaded tasks by id: one read of the list for many lookups.
std::map<QString, Task> loadedTasksById(ProviderContainer &container);
// The loaded task with this id, or none.
std::optional<Task> loadedTask(ProviderContainer &container, const QString &id);

} // namespace quellory
