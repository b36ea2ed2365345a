/*
 * Turns the reports of an open schedule picker into writes to the task. pickTaskSchedule seeds the
 * picker and gives it a callback that queues each report; applyScheduleChoice then compares the
 * report with the task and sends an update, a recurrence change, both or neither. The callback and
 * its write loop share one small state object, which lives as long as either needs it. The
 * reminder list made for the seed doubles as a marker, since getting the same pointer back means
 * the reminders were not edited.
 */
#include "features/tasks/actions/schedule_actions.h"

#include "core/store/collections/collection_providers.h"
#include "features/tasks/domain/recurrence_rule.h"
#include "features/tasks/mutations/recurrence_mutations.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"

namespace quellory {

namespace {

const QString kApplyScheduleName = QStringLiteral("applyScheduleChoice");

bool datePartChanged(const Task &task, const ScheduleChoice &choice)
{
    // A choice that leaves hasDueTime unset is read as "no time", so it does not differ from a
    // task that has none.
    return choice.dueDate != task.dueDate || choice.hasDueTime.value_or(false) != task.hasDueTime ||
           choice.durationMinutes != task.extras->durationMinutes;
}

QCoro::Task<> applyRecurrenceChoice(ProviderContainer *container, Task task,
                                    std::optional<SetRecurrenceRequest> rule)
{
    // A rule equal to the task's present one sends nothing, and a missing rule sends a clear only
    // if the task repeats.
    if (rule) {
        if (rule != scheduleRecurrenceOfTask(task))
            co_await container->notifier(taskMutationsProvider).setRecurrence(task.id, *rule);
    } else if (task.isRecurring) {
        co_await container->notifier(taskMutationsProvider).clearRecurrence(task.id);
    }
}

// At most one report waits at a time. The writing flag is true from the moment the callback starts
// a loop until that loop finds nothing waiting.
struct ChoicesInTurn {
    std::optional<ScheduleChoice> waiting;
    bool writing = false;
};

QCoro::Task<> writeWaitingChoices(std::shared_ptr<ChoicesInTurn> turn, WriteScheduleChoice write)
{
    std::exception_ptr failure;
    while (turn->waiting) {
        // Taken out before the await, because the callback may store a newer report during the
        // write. Resetting the slot afterwards would throw that report away.
        const ScheduleChoice next = *turn->waiting;
        turn->waiting.reset();
        try {
            co_await write(next);
        } catch (...) {
            // Keeps the first failure and goes on, so a failed write does not hold back a newer
            // report. The failure is rethrown once nothing is waiting.
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Must come before the rethrow; with the flag left set, later reports would be stored but
    // never written.
    turn->writing = false;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

ScheduleChoiceCallback writeChoicesInTurn(WriteScheduleChoice write, QString logName)
{
    auto turn = std::make_shared<ChoicesInTurn>();
    return [turn, write = std::move(write), logName = std::move(logName)](ScheduleChoice choice) {
        // Replaces a report that has not been started. If 2 and 3 arrive while 1 is being written,
        // 1 and 3 are written and 2 is dropped.
        turn->waiting = std::move(choice);
        if (turn->writing)
            return;
        // Set before the loop is started, since a QCoro task runs at once up to its first
        // suspension. A loop that finished straight away would clear the flag, and setting it
        // afterwards would block every later report.
        turn->writing = true;
        detach(writeWaitingChoices(turn, write), logName);
    };
}

SchedulePickerSeed schedulePickerSeed(const Task &task, MenuAnchor anchor)
{
    SchedulePickerSeed seed;
    seed.anchor = std::move(anchor);
    seed.dueDate = task.dueDate;
    seed.durationMinutes = task.extras->durationMinutes;
    seed.hasDueTime = task.hasDueTime;
    seed.rule = scheduleRecurrenceOfTask(task);
    // A fresh allocation for each seed. scheduleUpdateFor compares addresses, so a new list with
    // equal offsets still counts as an edit.
    seed.reminderOffsets = std::make_shared<const QList<qint64>>(task.extras->reminderOffsets);
    seed.isRecurring = task.isRecurring;
    seed.allowRecurrence = !task.parentId || task.isRecurring;
    return seed;
}

std::optional<UpdateTaskRequest> scheduleUpdateFor(const Task &task, const ScheduleChoice &choice,
                                                   const std::shared_ptr<const QList<qint64>> &openedWith)
{
    const bool dateChanged = datePartChanged(task, choice);
    const bool remindersChanged = choice.reminderOffsets != openedWith;
    if (!dateChanged && !remindersChanged)
        return std::nullopt;
    UpdateTaskRequest request;
    // The three date fields travel together: a change of duration alone also sends the due date
    // and the time flag.
    if (dateChanged) {
        request.dueDate = choice.dueDate;
        request.hasDueTime = choice.hasDueTime;
        request.durationMinutes = choice.durationMinutes;
        // An unset duration needs the flag to be removed. A task with 30 minutes and a choice
        // without a duration sets it; a task that had none does not.
        if (!choice.durationMinutes && task.extras->durationMinutes)
            request.clearDuration = true;
    }
    // A null list becomes an empty one, the same value clearTaskSchedule sends to remove the
    // reminders.
    if (remindersChanged)
        request.reminderOffsets = choice.reminderOffsets ? *choice.reminderOffsets : QList<qint64>();
    return request;
}

QCoro::Task<> pickTaskSchedule(TaskActionContext context, Task task)
{
    const SchedulePickerSeed seed = schedulePickerSeed(task, context.anchor);
    const std::shared_ptr<const QList<qint64>> openedWith = seed.reminderOffsets;
    // Falls back to the task the picker was opened with when the list no longer holds it.
    const WriteScheduleChoice write = [context, task, openedWith](ScheduleChoice choice) {
        // The task as the list holds it now: an earlier choice may have changed its repeat.
        const Task current = findTaskInListState(context.container->notifier(tasksProvider), task.id).value_or(task);
        return applyScheduleChoice(context, current, std::move(choice), openedWith);
    };
    const ScheduleChoiceCallback onChoice = writeChoicesInTurn(write, kApplyScheduleName);
    const auto show = context.container->read(showSchedulePickerProvider);
    co_await show(seed, onChoice);
}

QCoro::Task<> applyScheduleChoice(TaskActionContext context, Task task, ScheduleChoice choice,
                                  std::shared_ptr<const QList<qint64>> openedWith)
{
    // Checked for each choice, as one that waited its turn may start after the screen has closed.
    if (!isScreenShown(context.screen))
        co_return;
    ProviderContainer *container = context.container;
    if (choice.cleared) {
        co_await clearTaskSchedule(container, task);
        co_return;
    }
    // The update goes first; if it fails, the exception leaves before the recurrence is touched.
    const std::optional<UpdateTaskRequest> update = scheduleUpdateFor(task, choice, openedWith);
    if (update)
        co_await container->notifier(taskMutationsProvider).updateTask(task.id, *update);
    co_await applyRecurrenceChoice(container, task, choice.rule);
}

QCoro::Task<> clearTaskSchedule(ProviderContainer *container, Task task)
{
    UpdateTaskRequest request;
    request.clearDueDate = true;
    request.clearDuration = true;
    request.reminderOffsets = QList<qint64>();
    co_await container->notifier(taskMutationsProvider).updateTask(task.id, request);
    if (task.isRecurring)
        co_await container->notifier(taskMutationsProvider).clearRecurrence(task.id);
}

} // namespace quellory
