/*
 * Sets or clears a task's repeat rule through one shared coroutine, where an empty rule means
 * clear. That coroutine finds the task, builds the changed copy with the pure functions
 * withRecurrence or withoutRecurrence, and hands the runner steps that show, send, commit, keep or
 * undo it. The snapshot taken before the change is what a rollback puts back.
 */
#include "features/tasks/mutations/recurrence_mutations.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/tasks/public/task_mutations.h"

namespace quellory {

namespace {

using SendRecurrence = std::function<QCoro::Task<Task>()>;

void showInList(ProviderContainer *container, const Task &task)
{
    replaceTaskInListState(container->notifier(tasksProvider), task);
}

// Replaces the optimistic copy in the list with the service's answer. It awaits nothing, but is a
// coroutine because the commit step has to return an awaitable.
QCoro::Task<> commitAnswer(ProviderContainer *container, Task answer)
{
    showInList(container, answer);
    co_return;
}

QCoro::Task<Task> keepCopy(Task copy) { co_return copy; }

// None when the task is unknown; otherwise the task as the change left it.
QCoro::Task<std::optional<Task>> runRecurrenceChange(ProviderContainer *container, QString taskId,
                                                     std::optional<SetRecurrenceRequest> rule)
{
    // The list is asked first, so loadCurrent runs only for a task that is not listed there.
    std::optional<Task> current = findTaskInListState(container->notifier(tasksProvider), taskId);
    if (!current) {
        const std::optional<CurrentTask> loaded = co_await container->notifier(taskMutationsProvider).loadCurrent(taskId);
        if (!loaded)
            co_return std::nullopt;
        current = loaded->task;
    }
    const DateTime now = DateTime::now(container->scheduler().clock());
    const Task before = *current;
    const Task optimistic = rule ? withRecurrence(before, *rule, now) : withoutRecurrence(before, now);
    const auto repository = container->read(taskRepositoryProvider);
    // Both lambdas capture by value, so a send holds its own repository handle, id and rule.
    SendRecurrence send;
    if (rule)
        send = [repository, taskId, rule] { return repository->setRecurrence(taskId, *rule); };
    else
        send = [repository, taskId] { return repository->clearRecurrence(taskId); };
    OptimisticCreateSteps<Task> steps;
    steps.apply = [container, optimistic] { showInList(container, optimistic); };
    steps.send = send;
    steps.commit = [container](Task answer) { return commitAnswer(container, std::move(answer)); };
    // Leaves the list alone, since apply has already put this same copy there.
    steps.keepQueued = [optimistic] { return keepCopy(optimistic); };
    steps.rollback = [container, before] { showInList(container, before); };
    Task result = co_await runOptimisticCreate<Task>(std::move(steps));
    co_return result;
}

} // namespace

Task withRecurrence(Task task, const SetRecurrenceRequest &rule, const DateTime &now)
{
    task.updatedAt = now;
    task.isRecurring = true;
    // Only the rule's own fields are written; recurrenceCompletedCount and recurringParentId keep
    // their values.
    TaskRepeat &repeat = task.repeat.edit();
    repeat.recurrenceFrequency = rule.frequency;
    repeat.recurrenceInterval = rule.interval;
    repeat.recurrenceScheduleType = rule.scheduleType;
    // Fields the request leaves empty are copied too. A rule with monthDay 15 and no weekdays, set
    // over a Monday rule, therefore clears the old weekdays.
    repeat.recurrenceWeekdays = rule.weekdays;
    repeat.recurrenceMonthDay = rule.monthDay;
    repeat.recurrenceMonthWeek = rule.monthWeek;
    repeat.recurrenceEndDate = rule.endDate;
    repeat.recurrenceEndCount = rule.endCount;
    return task;
}

Task withoutRecurrence(Task task, const DateTime &now)
{
    task.updatedAt = now;
    task.isRecurring = false;
    TaskRepeat &repeat = task.repeat.edit();
    repeat.recurrenceFrequency.reset();
    repeat.recurrenceInterval.reset();
    repeat.recurrenceScheduleType.reset();
    repeat.recurrenceWeekdays.reset();
    repeat.recurrenceMonthDay.reset();
    repeat.recurrenceMonthWeek.reset();
    repeat.recurrenceEndDate.reset();
    // This is the limit set by the rule, not the number of occurrences done, which stays.
    repeat.recurrenceEndCount.reset();
    return task;
}

QCoro::Task<std::optional<Task>> setRecurrence(ProviderContainer *container, QString taskId, SetRecurrenceRequest rule)
{
    return runRecurrenceChange(container, std::move(taskId), std::move(rule));
}

QCoro::Task<std::optional<Task>> clearRecurrence(ProviderContainer *container, QString taskId)
{
    return runRecurrenceChange(container, std::move(taskId), std::nullopt);
}

} // namespace quellory
