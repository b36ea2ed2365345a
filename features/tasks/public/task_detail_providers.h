#pragma once

// Single tasks wherever they are loaded: lookup by id, the detail task with its full rich body,
// subtasks and their progress, and the parent a task shows.

#include "features/tasks/public/completed_tasks.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_mutations.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// The completed tasks of every scoped list that is alive now; `ref` rebuilds when one of them changes.
std::vector<TaskRef> loadedScopedCompletedTasks(Ref &ref);

// The task with that id: the open list, the completed collection, the history of the current anchor
// (only while the anchor exists and its history is alive), then the alive scoped lists. Null when
// none holds it.
extern const ProviderFamily<TaskRef, QString> taskByIdProvider;

// The detail task: the loaded task with its full description. A task loaded nowhere is fetched; its
// failure is the provider's error. A loaded task without descriptionDelta takes the body saved for its
// version, else fetches it once (see TaskDetailById).
extern const FutureProviderFamily<std::optional<Task>, QString> taskDetailByIdProvider;

// A task shown inside another item: the loaded task, else fetched (a 404 is none) and then kept for
// kEmbeddedTaskKeptFor after its last watcher leaves. Once the task is loaded, the loaded copy.
inline constexpr Duration kEmbeddedTaskKeptFor = std::chrono::seconds(300);
extern const FutureProviderFamily<std::optional<Task>, QString> embeddedTaskProvider;

struct TaskDetailById {
    // The loaded task with the saved body when one exists for its id and version.
    static std::optional<Task> savedBodyFor(const Task &task, const SavedTaskBodies &bodies);
    // Fetches the task and answers the loaded one with only description and descriptionDelta taken from
    // it, after passing that copy to `remember`. A failure is logged and answers the loaded task.
    static QCoro::Task<Task> hydrateBody(std::shared_ptr<TaskRepository> repository, Task loaded,
                                         std::function<void(const Task &)> remember);
};

// Open subtasks of a parent, by position.
extern const ProviderFamily<TaskListSelection, QString> subtasksForProvider;
// Completed subtasks of a parent from the collection and the alive scoped lists, newest first.
extern const ProviderFamily<TaskListSelection, QString> completedSubtasksForProvider;
// Every parentId named by a loaded open or completed task.
extern const Provider<TaskIdSelection> parentTaskIdsProvider;
extern const ProviderFamily<bool, QString> hasSubtasksProvider;
// The service's counts when known, else (loaded completed, loaded open + completed).
extern const ProviderFamily<TaskCounts, QString> subtaskProgressProvider;

struct TaskParentKey {
    std::optional<QString> parentId;
    std::optional<QString> noteId;

    friend bool operator==(const TaskParentKey &, const TaskParentKey &) = default;
};
QString providerArgText(const TaskParentKey &key);
std::size_t hashValue(const TaskParentKey &key);

struct TaskParentRef {
    enum class Kind { task, note };
    QString id;
    Kind kind = Kind::task;
    QString title; // plain text

    friend bool operator==(const TaskParentRef &, const TaskParentRef &) = default;
};

// The parent task by its title when loaded, else the note by its name; none when neither is known.
extern const ProviderFamily<std::optional<TaskParentRef>, TaskParentKey> taskParentProvider;

} // namespace quellory
