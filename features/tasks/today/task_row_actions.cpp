/*
 * Turns the choice made in a task row's menu into writes and the toasts that go with them.
 * runTaskMenuEntry maps an entry's key to an action; the request builders only work out what to
 * send, and the coroutines send it, mostly inside ErrorSnackbar::guard. Completion and delete go
 * their own way: completion is planned first and then runs detached, delete reports its own
 * failure, and both offer an undo. The coroutines hold their arguments by value, since the caller
 * may be gone after a wait, and ask isScreenShown before they show anything tied to the screen.
 */
#include "features/tasks/public/task_row_actions.h"

#include "core/time/date_labels.h"
#include "features/tasks/public/attribute_actions.h"
#include "features/tasks/actions/schedule_actions.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/domain/task_update_request.h"
#include "core/items/lists/task_days.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/mutations/task_detail_dialogs.h"
#include "features/tasks/repository/task_mutation_helpers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

// A null container gives a null controller instead of being dereferenced; snackbarTargetsOf hands
// this answer on.
ToastController *toastsOf(ProviderContainer *container)
{
    return container ? &container->notifier(toastControllerProvider) : nullptr;
}

// Guarded actions call this from a plain lambda. The id and request are copied into this
// coroutine's frame, so the write does not depend on how long the lambda lives.
QCoro::Task<> sendUpdate(ProviderContainer *container, QString taskId, UpdateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).updateTask(taskId, request);
}

QCoro::Task<> createCopy(ProviderContainer *container, CreateTaskRequest request)
{
    co_await container->notifier(taskMutationsProvider).createTaskOptimistically(request);
}

QCoro::Task<> reopenTaskNow(ProviderContainer *container, QString taskId)
{
    co_await container->notifier(taskMutationsProvider).reopenTask(taskId);
}

QCoro::Task<> restoreTaskNow(ProviderContainer *container, QString taskId)
{
    co_await TaskDetailDialogs::restoreTask(container->notifier(taskMutationsProvider), taskId,
                                            container->notifier(toastControllerProvider));
}

// Runs the plan with nobody waiting; its failure reaches the window's toasts whenever it comes.
QCoro::Task<> runPlanShowingFailure(ProviderContainer *container, TaskAction run)
{
    // Catches everything, not only std::exception: the coroutine is detached, so no caller is left
    // to receive what it throws. The toast is shown whether or not the screen that started the
    // plan is still there.
    std::exception_ptr failure;
    try {
        co_await run();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        showFailureToast(container->notifier(toastControllerProvider), failure);
}

// Takes the task as it was before the write and the day it was moved to, with no day when the date
// was removed. A toast appears only if deadlineStaysOverdueNote has something to say.
void showDeadlineNote(ProviderContainer *container, const Task &task, std::optional<QDate> newDay)
{
    if (const auto note = deadlineStaysOverdueNote(task, newDay, container->read(todayAnchorProvider)))
        showToast(container->notifier(toastControllerProvider), *note, ToastTone::info);
}

TaskMutations &mutationsOf(ProviderContainer *container)
{
    return container->notifier(taskMutationsProvider);
}

// A result without reminders counts as an empty list, so leaving them out and choosing none are
// the same to the callers.
QList<qint64> offsetsOf(const ScheduleChoice &result)
{
    return result.reminderOffsets ? *result.reminderOffsets : QList<qint64>();
}

// The date, duration and reminders go in one update; the repeat is a separate call and is sent
// only for a task that has one.
QCoro::Task<> clearScheduleFromRow(TaskActionContext context, Task task)
{
    ProviderContainer *container = context.container;
    co_await mutationsOf(container).updateTask(task.id, clearedScheduleRequest());
    if (!isScreenShown(context.screen))
        co_return;
    showDeadlineNote(container, task, std::nullopt);
    if (task.isRecurring)
        co_await mutationsOf(container).clearRecurrence(task.id);
}

// A cleared result takes its own path and none of its other fields are read. Otherwise the date
// and the repeat are written one after the other, because they are separate calls; the first is
// left out when scheduleResultUpdate finds no change.
QCoro::Task<> writeScheduleResult(TaskActionContext context, Task task, ScheduleChoice result)
{
    if (result.cleared) {
        co_await clearScheduleFromRow(context, task);
        co_return;
    }
    ProviderContainer *container = context.container;
    if (const auto update = scheduleResultUpdate(task, result))
        co_await mutationsOf(container).updateTask(task.id, *update);
    if (!isScreenShown(context.screen))
        co_return;
    // A rule in the result is sent even if the task already repeats. No rule on a repeating task
    // means the repeat was taken off, and no rule on a plain task needs no call.
    if (result.rule)
        co_await mutationsOf(container).setRecurrence(task.id, *result.rule);
    else if (task.isRecurring)
        co_await mutationsOf(container).clearRecurrence(task.id);
}

// The answer's task replaces the listed one; a series whose last occurrence was skipped has ended and
// moves to the completed list.
void settleSkippedTask(ProviderContainer *container, const Task &task)
{
    auto &tasks = container->notifier(tasksProvider);
    if (!task.completedAt) {
        replaceTaskInListState(tasks, task);
        return;
    }
    removeTaskWhere(tasks, task.id);
    container->notifier(completedTasksProvider).upsert(task);
}

const QString kSkipFailedLog = QStringLiteral("[TaskItemActions] skipTaskOccurrence failed: ");

// Logs the failure and passes it on, so the guard around the menu action still learns of it. Only
// std::exception is logged here; anything else goes straight to the guard. The task that
// skipTaskOccurrence returns is not needed by the menu.
QCoro::Task<> skipFromMenu(ProviderContainer *container, QString taskId)
{
    std::exception_ptr failure;
    try {
        co_await skipTaskOccurrence(container, taskId);
    } catch (const std::exception &error) {
        logLine(kSkipFailedLog + QString::fromUtf8(error.what()));
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

std::vector<TaskMenuEntry> rowMenuEntries(const Task &task, QDate today, bool canRename, bool canSelect)
{
    using enum TaskMenuSlot;
    // The slots asked for on any row. Rename and select depend on the screen and are added below;
    // offeredMenuEntries can later take entries away again.
    TaskMenuSlots wanted{completion, schedule, priority, move, promote, duplicate, copyLink, skip, delete_};
    if (canRename)
        wanted.insert(rename);
    if (canSelect)
        wanted.insert(select);
    return buildTaskMenuItems(task, wanted, today);
}

std::vector<TaskMenuEntry> offeredMenuEntries(std::vector<TaskMenuEntry> entries, const TaskPickers &pickers,
                                              bool canPromote)
{
    // Drops the entries this place has no means to carry out: "move" needs a location picker,
    // "promote" a caller that can promote. The others stay in their order.
    std::erase_if(entries, [&](const TaskMenuEntry &entry) {
        return (entry.key == u"move" && !pickers.location) || (entry.key == u"promote" && !canPromote);
    });
    return entries;
}

QString taskDeepLink(const QString &taskId)
{
    return QStringLiteral("quellory://tasks/") + taskId;
}

UpdateTaskRequest moveToDayRequest(const Task &task, QDate day)
{
    return dueDateMovedTo(task, day, taskDayTimeZone());
}

// Removes the date and the reminders. Unlike clearedScheduleRequest it does not ask for the
// duration to be cleared. The reminders are set to an empty list and not left unset, because unset
// is what scheduleResultUpdate uses for reminders that did not change.
UpdateTaskRequest somedayRequest()
{
    UpdateTaskRequest request;
    request.clearDueDate = true;
    request.reminderOffsets = QList<qint64>();
    return request;
}

// Copies the task's content, dates, place and reminders, so "Pay rent" becomes "Pay rent (copy)"
// in the same project and section. The repeat, the parent and the completion are not put on the
// request.
CreateTaskRequest duplicateTaskRequest(const Task &task)
{
    CreateTaskRequest request;
    request.title = task.title + QStringLiteral(" (copy)");
    request.description = task.description;
    request.descriptionDelta = task.extras->descriptionDelta;
    request.dueDate = task.dueDate;
    request.hasDueTime = task.hasDueTime;
    request.durationMinutes = task.extras->durationMinutes;
    request.startDate = task.extras->startDate;
    request.priority = task.priority;
    request.areaId = task.areaId;
    request.projectId = task.projectId;
    request.sectionId = task.sectionId;
    request.deadline = task.deadline;
    request.goalId = task.extras->goalId;
    request.reminderOffsets = task.extras->reminderOffsets;
    return request;
}

// Compares the picker's result with the task and returns a request holding only the group that
// changed, or nothing when both are the same. Date, time flag and duration form one group:
// changing one of them sends them together. The reminders are the other group.
std::optional<UpdateTaskRequest> scheduleResultUpdate(const Task &task, const ScheduleChoice &result)
{
    const bool hasDueTime = result.hasDueTime.value_or(false);
    const bool dateChanged = result.dueDate != task.dueDate || hasDueTime != task.hasDueTime ||
                             result.durationMinutes != task.extras->durationMinutes;
    const QList<qint64> offsets = offsetsOf(result);
    // The lists are compared in order, so the same offsets in another order count as a change.
    const bool remindersChanged = offsets != task.extras->reminderOffsets;
    if (!dateChanged && !remindersChanged)
        return std::nullopt;
    UpdateTaskRequest request;
    if (dateChanged) {
        request.dueDate = result.dueDate;
        request.hasDueTime = hasDueTime;
        request.durationMinutes = result.durationMinutes;
        // A missing duration needs a flag of its own to say that it was removed. A task with 30
        // minutes whose result has none gets clearDuration; a task that had none before does not.
        if (!result.durationMinutes && task.extras->durationMinutes)
            request.clearDuration = true;
    }
    if (remindersChanged)
        request.reminderOffsets = offsets;
    return request;
}

// What "clear" in the schedule picker sends: the date, the duration and the reminders go together,
// so no reminder is left without a date.
UpdateTaskRequest clearedScheduleRequest()
{
    UpdateTaskRequest request;
    request.clearDueDate = true;
    request.clearDuration = true;
    request.reminderOffsets = QList<qint64>();
    return request;
}

ErrorSnackbarTargets snackbarTargetsOf(ProviderContainer *container)
{
    ErrorSnackbarTargets targets;
    // Finds the controller when the function is called, not when the targets are made. The
    // container is held as a plain pointer and must outlive them.
    targets.context = [container] { return toastsOf(container); };
    return targets;
}

// Starts the write without waiting for it, then offers the undo at once if the screen is still
// shown. The toast can therefore appear before the write has ended; a later failure gets its own
// toast from runPlanShowingFailure. The detached run keeps only a pointer to the container, which
// must stay alive until the run is over.
void runPlannedCompletion(const TaskActionContext &context, const CompletionPlan &plan)
{
    ProviderContainer *container = context.container;
    detach(runPlanShowingFailure(container, plan.run), QStringLiteral("TaskItemActions"));
    if (isScreenShown(context.screen)) {
        container->notifier(toastControllerProvider)
            .showUndo(QString::fromLatin1(kTaskCompletedToast), plan.undo, ToastTone::success);
    }
}

QCoro::Task<> completeFromRow(TaskActionContext context, Task task)
{
    const std::optional<CompletionPlan> plan = co_await planTaskCompletion(context, task);
    // The user asked for it: leaving the screen meanwhile does not take the completion back.
    if (plan)
        runPlannedCompletion(context, *plan);
}

// Plans the completion but leaves its start to the row, which can first play its own animation.
// decide is called once on each path: with nothing when there is no plan, when planning failed or
// when the screen is gone, and otherwise with a function that starts the run.
QCoro::Task<> planCompletionForRow(TaskActionContext context, Task task, CompletionDecision decide)
{
    std::optional<CompletionPlan> plan;
    std::exception_ptr failure;
    try {
        plan = co_await planTaskCompletion(context, task);
    } catch (...) {
        failure = std::current_exception();
    }
    // The row waits for an answer whatever happened, so it never stays half-planned.
    if (failure || !plan) {
        // The row is answered before the failure is thrown on, as nothing after the rethrow would
        // run.
        decide(std::nullopt);
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // The user left the screen while the completion was planned: there is no row to play it on, but
    // the completion they asked for still runs.
    if (!isScreenShown(context.screen)) {
        decide(std::nullopt);
        runPlannedCompletion(context, *plan);
        co_return;
    }
    // Copied into the function handed out, because the row may call it after this coroutine has
    // ended and its locals are gone.
    const CompletionPlan kept = *plan;
    decide(CompletionRun([context, kept] { runPlannedCompletion(context, kept); }));
}

QCoro::Task<> reopenFromRow(TaskActionContext context, Task task)
{
    ProviderContainer *container = context.container;
    const QString taskId = task.id;
    const GuardedAction action = [container, taskId] { return reopenTaskNow(container, taskId); };
    co_await ErrorSnackbar::guard(context.snackbar, action);
}

// The request is worked out once from the task as passed in, and the note afterwards compares that
// same earlier task with the new day.
QCoro::Task<> moveTaskToDay(TaskActionContext context, Task task, QDate day)
{
    ProviderContainer *container = context.container;
    const UpdateTaskRequest request = moveToDayRequest(task, day);
    const QString taskId = task.id;
    const GuardedAction action = [container, taskId, request] {
        return sendUpdate(container, taskId, request);
    };
    co_await ErrorSnackbar::guard(context.snackbar, action);
    if (isScreenShown(context.screen))
        showDeadlineNote(container, task, day);
}

QCoro::Task<> pickScheduleFromRow(TaskActionContext context, Task task)
{
    // The picker can report more than one result while it is open. Each report becomes a write of
    // its own, and writeChoicesInTurn keeps them in order, so a later one starts from what the
    // earlier one left.
    const SchedulePickerSeed seed = schedulePickerSeed(task, context.anchor);
    const WriteScheduleChoice write = [context, task](ScheduleChoice result) {
        // The task as the list holds it now: an earlier report may have changed its repeat.
        const Task current = findTaskInListState(context.container->notifier(tasksProvider), task.id).value_or(task);
        return applyScheduleResult(context, current, std::move(result));
    };
    const ScheduleChoiceCallback onResult = writeChoicesInTurn(write, QStringLiteral("TaskItemActions"));
    const ShowSchedulePicker show = context.container->read(showSchedulePickerProvider);
    co_await show(seed, onResult);
}

// Checks the screen when its turn comes, not when the picker reported: a result that waited behind
// another write is dropped if the screen has closed by then. The write itself runs under the
// guard.
QCoro::Task<> applyScheduleResult(TaskActionContext context, Task task, ScheduleChoice result)
{
    if (!isScreenShown(context.screen))
        co_return;
    const GuardedAction action = [context, task, result] {
        return writeScheduleResult(context, task, result);
    };
    co_await ErrorSnackbar::guard(context.snackbar, action);
}

// Skips one occurrence of a repeating task and returns the task as the service answered it. The
// list is asked first and the current task is loaded only if the list does not hold it, as for a
// row that is no longer loaded. An unknown task gives an empty result.
QCoro::Task<std::optional<Task>> skipTaskOccurrence(ProviderContainer *container, QString taskId)
{
    std::optional<Task> task = findTaskInListState(container->notifier(tasksProvider), taskId);
    if (!task) {
        const std::optional<CurrentTask> current = co_await mutationsOf(container).loadCurrent(taskId);
        if (current)
            task = current->task;
    }
    // A task that does not repeat has no occurrence to skip and is returned as it is, without a
    // call to the repository.
    if (!task || !task->isRecurring)
        co_return task;
    const auto repository = container->read(taskRepositoryProvider);
    TaskAdvanceResult answer = co_await repository->skipOccurrence(taskId);
    // The task is settled in the lists before its subtasks. Only the subtasks are moved out of the
    // answer, so its task can still be read for the return value.
    settleSkippedTask(container, answer.task);
    co_await mutationsOf(container).settleChangedSubtasks(taskId, std::move(answer.subtasks));
    const Task updated = answer.task;
    co_return updated;
}

QCoro::Task<> renameFromRow(TaskActionContext context, Task task, QString title)
{
    ProviderContainer *container = context.container;
    UpdateTaskRequest request;
    request.title = std::move(title);
    const QString taskId = task.id;
    const GuardedAction action = [container, taskId, request] {
        return sendUpdate(container, taskId, request);
    };
    co_await ErrorSnackbar::guard(context.snackbar, action);
}

// Deletes the task and offers to bring it back. A failure is logged even if the screen is gone;
// the toasts and afterDelete need the screen to be shown, and afterDelete runs only after a delete
// that worked.
QCoro::Task<> deleteTaskOfferingUndo(TaskActionContext context, Task task, QString logSource,
                                     std::function<void()> afterDelete)
{
    ProviderContainer *container = context.container;
    bool failed = false;
    try {
        co_await container->notifier(taskMutationsProvider).deleteTask(task.id);
    } catch (const std::exception &error) {
        logLine(QLatin1Char('[') + logSource + QStringLiteral("] deleteTask failed: ") + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (!isScreenShown(context.screen))
        co_return;
    ToastController &toasts = container->notifier(toastControllerProvider);
    // The failure is kept as a flag and not thrown on, so callers need no guard around this one.
    if (failed) {
        showErrorToast(toasts, QString::fromLatin1(kDeleteFailedToast));
        co_return;
    }
    if (afterDelete)
        afterDelete();
    // The undo can be pressed long after this coroutine has ended, so it keeps its own copy of the
    // id and not a reference to the task.
    const QString taskId = task.id;
    const UndoAction undo = [container, taskId] { return restoreTaskNow(container, taskId); };
    toasts.showUndo(QString::fromLatin1(kTaskDeletedToast), undo, ToastTone::destructive,
                    std::chrono::seconds(6));
}

QCoro::Task<> deleteFromRow(TaskActionContext context, Task task)
{
    co_await deleteTaskOfferingUndo(std::move(context), std::move(task), QStringLiteral("TaskItemActions"), {});
}

// Runs one menu entry by its key; the keys must match those the menu entries carry. An unknown key
// does nothing, and neither do rename, select or promote when their hook is not set, since the
// hook is part of the condition.
QCoro::Task<> runTaskMenuEntry(TaskActionContext context, Task task, QString key, RowMenuHooks hooks)
{
    if (!isScreenShown(context.screen))
        co_return;
    ProviderContainer *container = context.container;
    const QDate today = container->read(todayAnchorProvider);
    // Called by the entries that act at once without a further picker: duplicate, skip and delete.
    // The lambda refers to hooks, which lives in this coroutine's frame for as long as the lambda
    // does.
    const auto tick = [&] {
        if (hooks.confirmTick)
            hooks.confirmTick();
    };
    if (key == u"complete") {
        co_await completeFromRow(context, task);
    } else if (key == u"reopen") {
        co_await reopenFromRow(context, task);
    } else if (key == u"today" || key == u"tomorrow") {
        // Tomorrow is counted from the day read above, so both keys share one idea of today.
        // addDays crosses month ends: from 31 January it gives 1 February.
        co_await moveTaskToDay(context, task, key == u"today" ? today : today.addDays(1));
    } else if (key == u"someday") {
        const QString taskId = task.id;
        const UpdateTaskRequest request = somedayRequest();
        const GuardedAction action = [container, taskId, request] {
            return sendUpdate(container, taskId, request);
        };
        co_await ErrorSnackbar::guard(context.snackbar, action);
        // The note comes after the write, and its wait may have outlasted the screen. No day is
        // passed because the task no longer has one.
        if (isScreenShown(context.screen))
            showDeadlineNote(container, task, std::nullopt);
    } else if (key == u"priority") {
        co_await pickTaskPriority(context, task);
    } else if (key == u"move") {
        co_await pickTaskLocation(context, task);
    } else if (key == u"duplicate") {
        tick();
        const CreateTaskRequest request = duplicateTaskRequest(task);
        const GuardedAction action = [container, request] { return createCopy(container, request); };
        co_await ErrorSnackbar::guard(context.snackbar, action);
    } else if (key == u"copy_link") {
        if (hooks.copyToClipboard)
            hooks.copyToClipboard(taskDeepLink(task.id));
        showToast(container->notifier(toastControllerProvider), QString::fromLatin1(kLinkCopiedToast));
    } else if (key == u"skip") {
        tick();
        const QString taskId = task.id;
        const GuardedAction action = [container, taskId] { return skipFromMenu(container, taskId); };
        co_await ErrorSnackbar::guard(context.snackbar, action);
    } else if (key == u"delete") {
        tick();
        co_await deleteFromRow(context, task);
    } else if (key == u"rename" && hooks.startRename) {
        hooks.startRename();
    } else if (key == u"select" && hooks.select) {
        hooks.select();
    } else if (key == u"promote" && hooks.promote) {
        hooks.promote();
    }
}

} // namespace quellory
