/*
 * Edits the loaded task list by copying it, changing the copy and handing it back to the notifier,
 * and wraps repository calls whose failures must not reach the caller. The waits turn an exception
 * into false or a log line. The outbox check works on plain endpoint text.
 */
#include "features/tasks/repository/task_mutation_helpers.h"

#include "core/store/collections/collection_descriptor.h"
#include "core/sync/outbox/queued_operation.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

DecodedList<Task> currentList(const CacheBackedNotifier<Task> &notifier)
{
    const auto &state = notifier.state();
    return state.hasValue() ? state.value() : DecodedList<Task>();
}

QCoro::Task<Task> fetchTask(std::shared_ptr<TaskRepository> repository, QString taskId)
{
    Task task = co_await repository->getTask(std::move(taskId));
    co_return task;
}

} // namespace

void removeTaskWhere(CacheBackedNotifier<Task> &notifier, const QString &taskId)
{
    auto list = currentList(notifier);
    // The list holds shared pointers, so a null entry is tested before its id is read, and stays
    // in the list.
    std::erase_if(list, [&taskId](const auto &task) { return task && task->id == taskId; });
    notifier.applyLocalChange(std::move(list));
}

void appendTask(CacheBackedNotifier<Task> &notifier, const Task &task)
{
    auto list = currentList(notifier);
    list.push_back(std::make_shared<const Task>(task));
    notifier.applyLocalChange(std::move(list));
}

const Provider<std::function<void(const QString &)>> invalidateGoalTasksProvider(
    QStringLiteral("invalidateGoalTasksProvider"), [](Ref &) { return std::function<void(const QString &)>(); },
    KeepAlive::yes);

QCoro::Task<bool> awaitPendingCompletion(std::optional<SharedFuture<bool>> ticket)
{
    if (!ticket)
        co_return true;
    try {
        const bool held = co_await ticket->task();
        co_return held;
    } catch (...) {
    }
    co_return false;
}

bool hasQueuedWriteFor(const std::vector<QueuedOperation> &queue, const QString &taskId)
{
    // Matches the id anywhere in the endpoint: for "a1" both "/tasks/a1" and "/tasks/a1/complete"
    // count.
    return std::ranges::any_of(queue, [&taskId](const QueuedOperation &operation) {
        return operation.endpoint.contains(taskId);
    });
}

QCoro::Task<> refreshTaskAfterConflict(std::shared_ptr<TaskRepository> repository, TaskListPlacement place,
                                       QString taskId, bool wasCompleted)
{
    std::exception_ptr failure;
    try {
        const Task task = co_await repository->getTask(std::move(taskId));
        // Runs inside the try, so an exception from placing the task is logged like a failed
        // fetch.
        place(task, wasCompleted);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[TaskMutations] Post-conflict refresh failed: ") + failureText(failure));
}

TaskFetcher reminderCheckTaskFetcher(std::shared_ptr<TaskRepository> repository)
{
    // The lambda is no coroutine: fetchTask keeps its own copies of the repository and id in its
    // frame, so a running fetch does not depend on the lambda still existing.
    return [repository](QString taskId) { return fetchTask(repository, std::move(taskId)); };
}

} // namespace quellory
