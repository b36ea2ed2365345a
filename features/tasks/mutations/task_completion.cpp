// Completing, reopening and undoing the advance of a task. Completion tickets order these: a reopen
// or undo that starts while a completion is in flight waits for its answer before asking the
// service, and asks nothing when the completion never reached it.

#include "core/api/api_error.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/completion/completing_task_ids.h"
#include "features/tasks/public/gamification_notices.h"
#include "features/tasks/domain/next_occurrence.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/repository/task_mutation_helpers.h"

namespace quellory {

namespace {

// A failure after which the service may still hold the write: the connection went before an answer
// was read, or the answer came but could not be decoded.
bool mayHaveReachedService(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.isNetworkFailure || error.isUnreadableResponse;
    } catch (...) {
        return false;
    }
}

QCoro::Task<> nothing()
{
    co_return;
}

QCoro::Task<Task> ready(Task task)
{
    co_return task;
}

std::vector<Task> completedTasksOf(const CompletedTasks &completed)
{
    std::vector<Task> tasks;
    const auto &state = completed.state();
    if (!state.hasValue())
        return tasks;
    for (const auto &item : state.value()) {
        if (item)
            tasks.push_back(*item);
    }
    return tasks;
}

// The most recently completed occurrence of a series; an equal completion time keeps the first one.
std::optional<Task> latestOccurrence(const std::vector<Task> &completed, const QString &seriesId)
{
    std::optional<Task> latest;
    for (const Task &task : completed) {
        if (task.repeat->recurringParentId != seriesId || !task.completedAt)
            continue;
        if (!latest || task.completedAt->isAfter(*latest->completedAt))
            latest = task;
    }
    return latest;
}

// What an undo takes out of the completed lists: the occurrence, the task itself and the
// occurrence's subtasks.
std::vector<Task> undoRemovals(const std::vector<Task> &completed, const QString &id,
                               const std::optional<Task> &occurrence)
{
    std::vector<Task> removals;
    if (occurrence)
        removals.push_back(*occurrence);
    for (const Task &task : completed) {
        if (task.id == id || (occurrence && task.parentId == occurrence->id))
            removals.push_back(task);
    }
    return removals;
}

// The reopen's request, sent only once the completion it follows is known to be held by the
// service; otherwise the local copy is the answer.
QCoro::Task<Task> sendReopen(std::shared_ptr<TaskRepository> repository, QString id,
                             std::optional<SharedFuture<bool>> pending, Task reopened)
{
    const bool held = co_await awaitPendingCompletion(std::move(pending));
    if (!held)
        co_return reopened;
    Task answered = co_await repository->uncompleteTask(id);
    co_return answered;
}

// The repeating task moved on to its next occurrence, one more occurrence done; none for a task
// that does not repeat or whose series ends here.
std::optional<Task> advancedSeries(const Task &task, const DateTime &completedAt)
{
    const std::optional<DateTime> next = nextOccurrenceDue(task, completedAt);
    if (!next)
        return std::nullopt;
    Task advanced = task;
    advanced.dueDate = next;
    advanced.repeat.edit().recurrenceCompletedCount += 1;
    advanced.updatedAt = completedAt;
    return advanced;
}

} // namespace

const Provider<ReplayedActionsSource> replayedActionsSourceProvider(
    QStringLiteral("replayedActionsSourceProvider"), [](Ref &) { return ReplayedActionsSource(); },
    KeepAlive::yes);

std::monostate TaskMutations::build(Ref &ref)
{
    ref.onDispose([this] {
        if (m_tickets)
            m_tickets->dispose();
    });
    return {};
}

CompletionTickets &TaskMutations::completionTickets()
{
    if (!m_tickets)
        m_tickets = std::make_shared<CompletionTickets>(container().read(replayedActionsSourceProvider));
    return *m_tickets;
}

QCoro::Task<> TaskMutations::completeGuarded(QString taskId)
{
    if (!container().notifier(completingTaskIdsProvider).tryBegin(taskId))
        co_return;
    completionTickets();
    const std::shared_ptr<CompletionTickets> tickets = m_tickets;
    const CompletionTicketPtr ticket = tickets->ticketFor(taskId);
    std::exception_ptr failure;
    try {
        co_await completeTask(taskId, ticket);
    } catch (...) {
        failure = std::current_exception();
    }
    tickets->finish(taskId, ticket);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> TaskMutations::completeTask(QString id, CompletionTicketPtr ticket)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    const std::shared_ptr<CompletionTickets> tickets = m_tickets;
    const auto alive = aliveToken();

    std::optional<Task> found = findTaskInListState(container().notifier(tasksProvider), id);
    if (!found) {
        const std::optional<CurrentTask> current = co_await loadCurrent(id);
        if (!alive)
            co_return;
        if (current)
            found = current->task;
    }
    if (ticket->isCancelled())
        co_return;
    // Neither listed nor at the service: nothing was completed, and the caller must not count it kept.
    if (!found)
        throw ApiError(QStringLiteral("That task could not be found, so it was not completed."));
    const Task task = *found;

    removeTaskWhere(container().notifier(tasksProvider), id);
    Task done = task;
    done.completedAt = now();
    done.updatedAt = *done.completedAt;
    container().notifier(completedTasksProvider).upsert(done);
    co_await updateTaskReminders(id, settings);
    if (!alive)
        co_return;
    if (ticket->isCancelled()) {
        co_await rollbackCompletion(task, settings);
        co_return;
    }

    std::optional<TaskCompletionResult> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository->completeTask(id, task.dueDate);
    } catch (...) {
        failure = std::current_exception();
    }
    if (ApiError::isOfflineQueued(failure)) {
        // Kept completed locally; the outbox's replay tells later whether the service moved it.
        tickets->watchReplays();
        ticket->resolve(true);
        // A series moves on at once to its next date, as the service will move it, rather than
        // leaving the lists until the replay; the completed copy stays for an undo to go back to.
        if (const std::optional<Task> advanced = advancedSeries(task, *done.completedAt)) {
            insertTaskInListState(container().notifier(tasksProvider), *advanced);
            co_await syncReminders(*advanced, settings, false);
        }
        co_return;
    }
    if (failure) {
        // Taken back meanwhile: the undo must reverse a completion the service may hold although
        // its answer was lost (dropped after the write, or unreadable).
        if (ticket->isCancelled() && mayHaveReachedService(failure))
            ticket->resolve(true);
        if (alive)
            co_await rollbackCompletion(task, settings);
        if (!ticket->isCancelled())
            std::rethrow_exception(failure);
        co_return;
    }

    const bool held = answer->transitioned || !task.isRecurring;
    ticket->resolve(held);
    if (!alive)
        co_return;
    if (answer->xpAward)
        container().invalidate(gamificationProgressProvider);
    // The reopen or undo that cancelled the attempt reverses it on the service and owns the lists.
    if (ticket->isCancelled() && held)
        co_return;
    co_await applyCompletionAnswer(task, std::move(*answer), ticket, settings);
}

QCoro::Task<> TaskMutations::applyCompletionAnswer(Task before, TaskCompletionResult answer,
                                                   CompletionTicketPtr ticket, ReminderSettings settings)
{
    const auto alive = aliveToken();
    auto &tasks = container().notifier(tasksProvider);
    auto &completed = container().notifier(completedTasksProvider);
    const QString id = before.id;
    completed.removeById(id);
    if (answer.completedInstance) {
        // A series moved on: the occurrence is done, the series stays active with its next date.
        completed.upsert(*answer.completedInstance);
        insertTaskInListState(tasks, answer.task);
        co_await applySubtaskChanges(id, answer.subtasks, settings);
        if (!alive)
            co_return;
        co_await syncReminders(answer.task, settings, false);
    } else if (!answer.task.completedAt) {
        insertTaskInListState(tasks, answer.task);
        co_await syncReminders(answer.task, settings, false);
    } else {
        completed.upsert(answer.task);
        removeTaskWhere(tasks, id);
    }
    if (!alive)
        co_return;
    if (answer.xpAward && !ticket->isCancelled())
        container().notifier(gamificationNoticesProvider).applyGamificationResult(*answer.xpAward, id);
    invalidateCountsOf(before);
}

QCoro::Task<> TaskMutations::rollbackCompletion(Task task, ReminderSettings settings)
{
    container().notifier(completedTasksProvider).removeById(task.id);
    insertTaskInListState(container().notifier(tasksProvider), task);
    co_await syncReminders(task, std::move(settings), false);
}

QCoro::Task<std::optional<Task>> TaskMutations::reopenTask(QString taskId)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    const auto alive = aliveToken();
    container().notifier(gamificationNoticesProvider).removeForSource(taskId);
    const CompletionTicketPtr ticket = completionTickets().cancelInFlight(taskId);

    std::optional<Task> found = container().notifier(completedTasksProvider).findById(taskId);
    if (!found) {
        const std::optional<CurrentTask> current = co_await loadCurrent(taskId);
        if (!alive || !current)
            co_return std::nullopt;
        found = current->task;
    }
    const Task before = *found;
    container().notifier(completedTasksProvider).removeById(taskId);
    Task reopened = before;
    reopened.completedAt.reset();
    reopened.updatedAt = now();

    OptimisticCreateSteps<Task> steps;
    steps.apply = [this, alive, reopened] {
        if (alive)
            appendTask(container().notifier(tasksProvider), reopened);
    };
    steps.send = [repository, taskId, pending = pendingResultOf(ticket), reopened] {
        return sendReopen(repository, taskId, pending, reopened);
    };
    steps.commit = [this, alive, taskId](Task server) {
        if (alive) {
            auto &tasks = container().notifier(tasksProvider);
            removeTaskWhere(tasks, taskId);
            appendTask(tasks, server);
            invalidateCountsOf(server);
        }
        return nothing();
    };
    steps.keepQueued = [reopened] { return ready(reopened); };
    steps.rollback = [this, alive, taskId, before] {
        if (!alive)
            return;
        removeTaskWhere(container().notifier(tasksProvider), taskId);
        container().notifier(completedTasksProvider).upsert(before);
    };
    const Task result = co_await runOptimisticCreate<Task>(std::move(steps));
    if (alive)
        co_await syncReminders(result, settings, false);
    std::optional<Task> answer = result;
    co_return answer;
}

QCoro::Task<> TaskMutations::undoAdvance(QString taskId)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    const auto alive = aliveToken();
    container().notifier(gamificationNoticesProvider).removeForSource(taskId);
    const CompletionTicketPtr ticket = completionTickets().takeForUndo(taskId);
    if (ticket && ticket->value() == false)
        co_return; // nothing reached the service

    auto &completed = container().notifier(completedTasksProvider);
    const std::vector<Task> completedList = completedTasksOf(completed);
    std::optional<Task> own;
    for (const Task &task : completedList) {
        if (task.id == taskId) {
            own = task;
            break;
        }
    }
    std::optional<Task> occurrence;
    if (!own && (!ticket || ticket->value()))
        occurrence = latestOccurrence(completedList, taskId);
    const std::vector<Task> removals = undoRemovals(completedList, taskId, occurrence);
    for (const Task &task : removals)
        completed.removeById(task.id);

    const bool held = co_await awaitPendingCompletion(pendingResultOf(ticket));
    if (!alive || !held)
        co_return;

    std::optional<Task> current;
    std::exception_ptr failure;
    try {
        TaskAdvanceResult answer = co_await repository->unAdvanceTask(taskId);
        if (!alive)
            co_return;
        insertTaskInListState(container().notifier(tasksProvider), answer.task);
        invalidateCountsOf(answer.task);
        current = answer.task;
        co_await applySubtaskChanges(taskId, std::move(answer.subtasks), settings);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure && !ApiError::isOfflineQueued(failure)) {
        for (const Task &task : removals)
            container().notifier(completedTasksProvider).upsert(task);
        std::rethrow_exception(failure);
    }
    if (failure) {
        if (!own)
            co_return;
        // Queued: undone locally as far as the completed copy allows.
        current = *own;
        current->completedAt.reset();
        current->isRecurring = true;
        insertTaskInListState(container().notifier(tasksProvider), *current);
        invalidateCountsOf(*current);
    }
    co_await syncReminders(*current, settings, false);
}

QCoro::Task<> TaskMutations::settleChangedSubtasks(QString parentId, std::vector<Task> subtasks)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    co_await applySubtaskChanges(std::move(parentId), std::move(subtasks), settings);
}

QCoro::Task<> TaskMutations::applySubtaskChanges(QString parentId, std::vector<Task> subtasks,
                                                 ReminderSettings settings)
{
    if (subtasks.empty())
        co_return;
    const auto alive = aliveToken();
    for (const Task &subtask : subtasks) {
        auto &tasks = container().notifier(tasksProvider);
        auto &completed = container().notifier(completedTasksProvider);
        if (subtask.completedAt) {
            removeTaskWhere(tasks, subtask.id);
            completed.upsert(subtask);
            co_await updateTaskReminders(subtask.id, settings);
        } else {
            if (completed.findById(subtask.id))
                completed.removeById(subtask.id);
            insertTaskInListState(tasks, subtask);
            co_await syncReminders(subtask, settings, false);
        }
        if (!alive)
            co_return;
    }
    container().invalidate(parentTaskCountsProvider(parentId));
}

} // namespace quellory
