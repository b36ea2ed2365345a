#pragma once
// Small shared pieces of the task mutations: the two edits of the task list state, the count
// invalidations after a task change, the wait for a completion still in flight, the refresh after a
// conflict and the bindings the reminder check takes from the tasks domain.

#include "core/store/collections/cache_backed_notifier.h"
#include "features/tasks/public/task_repository.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct QueuedOperation;

// The list without the tasks of that id, as a new loaded state (an unloaded list counts as empty).
void removeTaskWhere(CacheBackedNotifier<Task> &notifier, const QString &taskId);
// A copy of the list with the task added at the end, as a new loaded state.
void appendTask(CacheBackedNotifier<Task> &notifier, const Task &task);

// Seam to the goals feature: invalidates its goal's task list. Nothing happens until it is provided.
extern const Provider<std::function<void(const QString &goalId)>> invalidateGoalTasksProvider;

// Invalidates the counts a task change can move; absent ids invalidate nothing. `ref` is a Ref or a
// ProviderContainer.
template <class R>
void invalidateTaskCountProviders(R &ref, const std::optional<QString> &parentId,
                                  const std::optional<QString> &projectId = std::nullopt,
                                  const std::optional<QString> &goalId = std::nullopt)
{
    if (projectId) {
        ref.invalidate(projectProgressCountsProvider(*projectId));
        ref.invalidate(allProjectCountsProvider);
    }
    if (parentId)
        ref.invalidate(parentTaskCountsProvider(*parentId));
    if (goalId) {
        if (auto invalidateGoal = ref.read(invalidateGoalTasksProvider))
            invalidateGoal(*goalId);
    }
}

// Whether the service holds a completion still in flight: true at once without a ticket, else the
// ticket's result (a failed ticket counts as not held).
QCoro::Task<bool> awaitPendingCompletion(std::optional<SharedFuture<bool>> ticket);

// True when an operation waiting in the outbox (OfflineQueueService::queue()) names the task in its
// endpoint; an empty or unavailable queue gives false.
bool hasQueuedWriteFor(const std::vector<QueuedOperation> &queue, const QString &taskId);

// Puts a fetched task into the active or completed list by its completedAt (the list screens' seam).
using TaskListPlacement = std::function<void(const Task &task, bool wasCompleted)>;

// After restoring a version failed with a conflict: fetches the task and hands it to `place`; a
// failure is logged ("[TaskMutations] Post-conflict refresh failed: ...") and goes no further.
QCoro::Task<> refreshTaskAfterConflict(std::shared_ptr<TaskRepository> repository, TaskListPlacement place,
                                       QString taskId, bool wasCompleted);

// The reminder check's task fetcher: getTask of the given repository.
using TaskFetcher = std::function<QCoro::Task<Task>(QString taskId)>;
TaskFetcher reminderCheckTaskFetcher(std::shared_ptr<TaskRepository> repository);

} // namespace quellory
