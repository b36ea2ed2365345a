#include "features/tasks/today/task_row_actions.h"

#include "core/time/date_labels.h"
#include "features/tasks/actions/attribute_actions.h"
#include "features/tasks/lists/task_days.h"
#include "features/tasks/lists/task_list_providers.h"
#include "features/tasks/mutations/task_detail_dialogs.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

namespace {

bool isDueOn(const Task &task, QDate day)
{
    const auto due = taskDueDay(task);
    return due && *due == day;
}

ToastController *toastsOf(ProviderContainer *container)
{
    return container ? &container->notifier(toastControllerProvider) : nullptr;
}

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
    std::exception_ptr failure;
    try {
        co_await run();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        showFailureToast(container->notifier(toastControllerProvider), failure);
}

void showDeadlineNote(ProviderContainer *container, const Task &task, std::optional<QDate> newDay)
{
    if (const auto note = deadlineStaysOverdueNote(task, newDay, container->read(todayAnchorProvider)))
        showToast(container->notifier(toastControllerProvider), *note, ToastTone::info);
}

} // namespace

std::vector<TaskMenuEntry> rowMenuEntries(const Task &task, QDate today, bool canRename, bool canSelect)
{
    const bool done = task.completedAt.has_value();
    std::vector<TaskMenuEntry> entries;
    const auto add = [&](bool shown, const char *key, const char *icon, const char *label, bool destructive = false) {
        if (shown)
            entries.push_back({QString::fromLatin1(key), QString::fromLatin1(icon), QString::fromUtf8(label), destructive});
    };
    add(!done, "complete", "check_circle", "Complete");
    add(done, "reopen", "undo", "Reopen");
    add(!done && !isDueOn(task, today), "today", "today", "Today");
    add(!done && !isDueOn(task, today.addDays(1)), "tomorrow", "wb_sunny", "Tomorrow");
    add(!done && task.dueDate.has_value(), "someday", "inventory_2", "Someday");
    add(!done, "priority", "flag", "Priority…");
    add(!done && canRename, "rename", "edit", "Rename");
    add(true, "move", "drive_file_move", "Move to…");
    add(!done && task.parentId.has_value(), "promote", "north_west", "Make it a task");
    add(true, "duplicate", "content_copy", "Duplicate");
    add(true, "copy_link", "link", "Copy link");
    add(canSelect, "select", "check_box", "Select");
    add(!done && task.isRecurring, "skip", "skip_next", "Skip this occurrence");
    add(true, "delete", "delete", "Delete task", true);
    return entries;
}

QString taskDeepLink(const QString &taskId)
{
    return QStringLiteral("quellory://tasks/") + taskId;
}

std::optional<QString> deadlineStaysOverdueNote(const Task &task, std::optional<QDate> newDay, QDate today)
{
    const auto deadline = taskDeadlineDay(task);
    if (!deadline || (newDay && *newDay <= *deadline))
        return std::nullopt;
    if (*deadline < today)
        return QStringLiteral("Its deadline has passed, so it stays in Overdue.");
    QString label = relativeDayLabel(DateTime::local(deadline->year(), deadline->month(), deadline->day()));
    if (*deadline == today || *deadline == today.addDays(1))
        label = label.toLower();
    else
        label = QStringLiteral("on ") + label;
    return QStringLiteral("Still due by its deadline ") + label + QStringLiteral(".");
}

UpdateTaskRequest moveToDayRequest(const Task &task, QDate day)
{
    UpdateTaskRequest request;
    if (task.hasDueTime && task.dueDate) {
        const DateTime local = task.dueDate->toLocal();
        request.dueDate = DateTime::local(day.year(), day.month(), day.day(), local.hour(), local.minute());
    } else {
        request.dueDate = taskDayStart(day);
    }
    request.hasDueTime = task.hasDueTime && task.dueDate;
    return request;
}

UpdateTaskRequest somedayRequest()
{
    UpdateTaskRequest request;
    request.clearDueDate = true;
    request.reminderOffsets = QList<qint64>();
    return request;
}

CreateTaskRequest duplicateTaskRequest(const Task &task)
{
    CreateTaskRequest request;
    request.title = task.title + QStringLiteral(" (copy)");
    request.description = task.description;
    request.descriptionDelta = task.descriptionDelta;
    request.dueDate = task.dueDate;
    request.hasDueTime = task.hasDueTime;
    request.durationMinutes = task.durationMinutes;
    request.startDate = task.startDate;
    request.priority = task.priority;
    request.areaId = task.areaId;
    request.projectId = task.projectId;
    request.sectionId = task.sectionId;
    request.deadline = task.deadline;
    request.goalId = task.goalId;
    request.reminderOffsets = task.reminderOffsets;
    return request;
}

ErrorSnackbarTargets snackbarTargetsOf(ProviderContainer *container)
{
    ErrorSnackbarTargets targets;
    targets.context = [container] { return toastsOf(container); };
    return targets;
}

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
    if (!plan || !isScreenShown(context.screen))
        co_return;
    runPlannedCompletion(context, *plan);
}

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
    if (failure || !plan || !isScreenShown(context.screen)) {
        decide(std::nullopt);
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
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

QCoro::Task<> moveTaskToDay(TaskActionContext context, Task task, QDate day)
{
    ProviderContainer *container = context.container;
    const UpdateTaskRequest request = moveToDayRequest(task, day);
    const QString taskId = task.id;
    const GuardedAction action = [container, taskId, request] { return sendUpdate(container, taskId, request); };
    co_await ErrorSnackbar::guard(context.snackbar, action);
    if (isScreenShown(context.screen))
        showDeadlineNote(container, task, day);
}

QCoro::Task<> deleteFromRow(TaskActionContext context, Task task)
{
    ProviderContainer *container = context.container;
    ToastController &toasts = container->notifier(toastControllerProvider);
    bool failed = false;
    try {
        co_await container->notifier(taskMutationsProvider).deleteTask(task.id);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[TaskItemActions] deleteTask failed: ") + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (!isScreenShown(context.screen))
        co_return;
    if (failed) {
        showErrorToast(toasts, QString::fromLatin1(kDeleteFailedToast));
        co_return;
    }
    const QString taskId = task.id;
    const UndoAction undo = [container, taskId] { return restoreTaskNow(container, taskId); };
    toasts.showUndo(QString::fromLatin1(kTaskDeletedToast), undo, ToastTone::destructive, std::chrono::seconds(6));
}

QCoro::Task<> runTaskMenuEntry(TaskActionContext context, Task task, QString key, RowMenuHooks hooks)
{
    if (!isScreenShown(context.screen))
        co_return;
    ProviderContainer *container = context.container;
    const QDate today = container->read(todayAnchorProvider);
    const auto tick = [&] {
        if (hooks.confirmTick)
            hooks.confirmTick();
    };
    if (key == u"complete") {
        co_await completeFromRow(context, task);
    } else if (key == u"reopen") {
        co_await reopenFromRow(context, task);
    } else if (key == u"today" || key == u"tomorrow") {
        co_await moveTaskToDay(context, task, key == u"today" ? today : today.addDays(1));
    } else if (key == u"someday") {
        const QString taskId = task.id;
        const UpdateTaskRequest request = somedayRequest();
        const GuardedAction action = [container, taskId, request] { return sendUpdate(container, taskId, request); };
        co_await ErrorSnackbar::guard(context.snackbar, action);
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
