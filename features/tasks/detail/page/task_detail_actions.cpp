/*
 * Carries out the changes that concern a task as a whole from its detail page: deleting it,
 * turning a subtask into a task and back, and duplicating it. The coroutines work on the container
 * and on copies of the task, so they do not need the page to stay open. A deletion keeps the
 * task's id in a shared pending set while it runs. A promotion hands back the task as it was
 * before, and the undo uses that copy to restore parent and place after checking that this is
 * still possible.
 */
#include "features/tasks/public/task_detail_actions.h"

#include "core/api/api_error.h"
#include "core/api/error_presentation.h"
#include "features/tasks/public/task_detail_providers.h"
#include "features/tasks/public/task_row_actions.h"
#include "ui/toast/toast_controller.h"

namespace quellory {

// Ids of tasks whose deletion is still running. runWhilePending() adds and removes them, and the
// detail page shows its pending state while its own id is in the set.
const StateProvider<QSet<QString>> pendingDeleteIdsProvider(QStringLiteral("pendingDeleteIdsProvider"),
                                                            [](Ref &) { return QSet<QString>(); }, KeepAlive::yes);

namespace {

TaskMutations &mutationsOf(ProviderContainer *container)
{
    return container->notifier(taskMutationsProvider);
}

// The loaded task, else fetched; a 404 is none.
QCoro::Task<std::optional<Task>> findTask(ProviderContainer *container, QString id)
{
    if (const TaskRef loaded = container->read(taskByIdProvider(id)))
        co_return *loaded;
    const auto repository = container->read(taskRepositoryProvider);
    std::optional<Task> fetched;
    try {
        fetched = co_await repository->getTask(id);
    } catch (const ApiError &error) {
        // Other errors go on to the caller; taken as none, a failed connection would make the undo
        // claim that the parent was deleted.
        if (error.statusCode != 404)
            throw;
    }
    co_return fetched;
}

// Area, project and section set where they differ from `from`, cleared where `to` has none.
void moveRequestTo(UpdateTaskRequest &request, const Task &from, const Task &to)
{
    const auto follow = [](const std::optional<QString> &mine, const std::optional<QString> &target,
                           std::optional<QString> &set, std::optional<bool> &clear) {
        // Equal values leave both fields alone, so the request carries real changes. Moving from
        // project A to B sets projectId to B; moving from A to no project sets clearProjectId.
        if (mine == target)
            return;
        if (target)
            set = target;
        else
            clear = true;
    };
    follow(from.areaId, to.areaId, request.areaId, request.clearAreaId);
    follow(from.projectId, to.projectId, request.projectId, request.clearProjectId);
    follow(from.sectionId, to.sectionId, request.sectionId, request.clearSectionId);
}

// The task as it was before, or none when there was nothing to promote.
QCoro::Task<std::optional<Task>> promote(ProviderContainer *container, QString id)
{
    // Works on the current task and not the caller's copy, which may be old; a task that is gone
    // or already has no parent is left alone.
    const std::optional<CurrentTask> current = co_await mutationsOf(container).loadCurrent(id);
    if (!current || !current->task.parentId)
        co_return std::nullopt;
    const Task before = current->task;
    const std::optional<Task> parent = co_await findTask(container, *before.parentId);
    UpdateTaskRequest request;
    request.clearParentId = true;
    // The freed task goes where its parent is; if the parent cannot be found, it keeps its own
    // place.
    if (parent)
        moveRequestTo(request, before, *parent);
    co_await mutationsOf(container).updateTask(id, request);
    co_return before;
}

QCoro::Task<> promoteAndOfferUndo(TaskActionContext context, Task task)
{
    ProviderContainer *container = context.container;
    const std::optional<Task> earlier = co_await promote(container, task.id);
    if (!earlier)
        co_return;
    const Task kept = *earlier;
    const UndoAction undo = [container, kept] { return undoMakeSubtaskATask(container, kept); };
    container->notifier(toastControllerProvider)
        .showUndo(QString::fromLatin1(kSubtaskPromotedToast), undo, ToastTone::success);
}

QCoro::Task<> createAndShowCopy(TaskActionContext context, CreateTaskRequest request,
                                std::function<void(QString)> showCopy)
{
    const Task copy = co_await mutationsOf(context.container).createTaskOptimistically(std::move(request));
    // The page may have closed during the create; the copy then stays, but is not opened.
    if (isScreenShown(context.screen))
        showCopy(copy.id);
}

} // namespace

QCoro::Task<> runWhilePending(ProviderContainer *container, const StateProvider<QSet<QString>> &pending, QString id,
                              std::function<QCoro::Task<>()> action)
{
    container->notifier(pending).update([&id](QSet<QString> ids) {
        ids.insert(id);
        return ids;
    });
    // Kept and rethrown at the end, so the id leaves the set after a failure as well as after a
    // success.
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (container->notifier(pending).get().contains(id)) {
        container->notifier(pending).update([&id](QSet<QString> ids) {
            ids.remove(id);
            return ids;
        });
    }
    if (failure)
        std::rethrow_exception(failure);
}

std::optional<QString> subtaskConversionNotice(bool hasOwnSubtasks, const std::optional<Task> &formerParent,
                                               const Task &task)
{
    // The first match wins: a repeating task whose parent is gone gets the deleted-parent text.
    if (!formerParent)
        return QStringLiteral("The parent task was deleted, so this stays a task.");
    if (formerParent->parentId)
        return QStringLiteral("The parent task is now a subtask, so this stays a task.");
    if (task.isRecurring)
        return QStringLiteral("A repeating task can't be a subtask, so this stays a task.");
    if (hasOwnSubtasks)
        return QStringLiteral("This task has its own subtasks now, so it stays a task.");
    return std::nullopt;
}

QCoro::Task<> deleteTaskFromDetail(TaskActionContext context, Task task, std::function<void()> leavePage,
                                   QString logSource)
{
    ProviderContainer *container = context.container;
    const QString id = task.id;
    co_await runWhilePending(container, pendingDeleteIdsProvider, id, [context, task, leavePage, logSource] {
        return deleteTaskOfferingUndo(context, task, logSource, leavePage);
    });
}

QCoro::Task<> makeSubtaskATask(TaskActionContext context, Task task)
{
    const GuardedAction action = [context, task] { return promoteAndOfferUndo(context, task); };
    co_await ErrorSnackbar::guard(context.snackbar, action);
}

QCoro::Task<> undoMakeSubtaskATask(ProviderContainer *container, Task earlier)
{
    if (!earlier.parentId)
        co_return;
    // Time has passed since the promotion, so task, parent and own subtasks are looked at again
    // before the old parent is restored.
    const std::optional<CurrentTask> current = co_await mutationsOf(container).loadCurrent(earlier.id);
    if (!current)
        co_return;
    const std::optional<Task> parent = co_await findTask(container, *earlier.parentId);
    const bool hasOwnSubtasks = container->read(parentTaskIdsProvider).ids.contains(earlier.id);
    if (const auto notice = subtaskConversionNotice(hasOwnSubtasks, parent, current->task)) {
        ErrorPresentation refusal;
        refusal.message = *notice;
        refusal.isRetryable = false;
        throw refusal;
    }
    UpdateTaskRequest request;
    request.parentId = earlier.parentId;
    // Goes from the place the task has now back to the earlier one, in the same update that
    // restores the parent.
    moveRequestTo(request, current->task, earlier);
    co_await mutationsOf(container).updateTask(earlier.id, request);
}

QCoro::Task<> duplicateTaskFromDetail(TaskActionContext context, Task task, std::function<void(QString)> showCopy)
{
    co_await createAndShowCopy(context, duplicateTaskRequest(task), std::move(showCopy));
}

} // namespace quellory
