/*
 * Runs the selection bar's actions on the selected tasks. An action first asks for what it needs
 * and stops without a change if the user dismisses the question; then it usually runs one mutation
 * per id through runEach. The failed ids go to reportBulkOutcome, which offers an undo, or to
 * reportNoteBulkOutcome, which speaks up only on failure. Moving to a project differs: it is one
 * call for all the tasks. Facts about loaded tasks, such as which ones recur, are gathered before
 * the mutations run, since those may change them.
 */
#include "features/tasks/bulk/bulk_action_handlers.h"

#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/task_organizer.h"
#include "features/tasks/domain/task_update_request.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/mutations/task_detail_dialogs.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"

#include <map>

namespace quellory {

namespace {

const QString kVerbComplete = QStringLiteral("complete");
const QString kVerbReopen = QStringLiteral("reopen");
const QString kVerbMove = QStringLiteral("move");

TaskMutations &mutationsOf(ProviderContainer *container)
{
    return container->notifier(taskMutationsProvider);
}

// This and the wrappers below take the id by value, so it lives in the coroutine frame until the
// mutation is done, even though the lambda that passed it has long returned.
QCoro::Task<> complete(ProviderContainer *container, QString id)
{
    co_await mutationsOf(container).completeGuarded(id);
}

QCoro::Task<> reopen(ProviderContainer *container, QString id)
{
    co_await mutationsOf(container).reopenTask(id);
}

QCoro::Task<> unAdvance(ProviderContainer *container, QString id)
{
    co_await mutationsOf(container).undoAdvance(id);
}

QCoro::Task<> remove(ProviderContainer *container, QString id)
{
    co_await mutationsOf(container).deleteTask(id);
}

QCoro::Task<> update(ProviderContainer *container, UpdateTaskRequest request, QString id)
{
    co_await mutationsOf(container).updateTask(id, request);
}

QCoro::Task<> moveToArea(ProviderContainer *container, std::optional<Task> task, QString areaId, QString id)
{
    // The exception surfaces when runEach awaits this task's run, so it counts as a failure of
    // this id alone and the other moves go on.
    if (!task)
        throw std::runtime_error(("task " + id + " is not loaded").toStdString());
    co_await container->notifier(taskOrganizationProvider).moveTaskToArea(*task, areaId);
}

QCoro::Task<> restoreOne(ProviderContainer *container, QString id)
{
    co_await TaskDetailDialogs::restoreTask(mutationsOf(container), id,
                                            container->notifier(toastControllerProvider));
}

// Reads the clock of the container's scheduler, so the picker's idea of today follows the clock
// that container runs on.
QDate today(ProviderContainer &container)
{
    const DateTime now = DateTime::now(container.scheduler().clock());
    return QDate(now.year(), now.month(), now.day());
}

} // namespace

std::vector<ChoiceMenuOption> priorityMenuOptions(const AppPalette &palette, TaskPriority current)
{
    const QString flag = QStringLiteral("flag");
    // The first field of each entry is the value the menu answers. pickPriority passes it to
    // enumFromName and marks the current entry by enumName, so these strings must stay equal to
    // the enum's names.
    std::vector<ChoiceMenuOption> options = {
        {QStringLiteral("high"), flag, QStringLiteral("High"), palette.priorityHigh.color()},
        {QStringLiteral("medium"), flag, QStringLiteral("Medium"), palette.priorityMedium.color()},
        {QStringLiteral("low"), flag, QStringLiteral("Low"), palette.priorityLow.color()},
    };
    if (current != TaskPriority::none)
        options.push_back({QStringLiteral("none"), QStringLiteral("outlined_flag"),
                           QStringLiteral("Clear priority"), std::nullopt});
    return options;
}

QCoro::Task<std::optional<TaskPriority>> pickPriority(BulkActionContext context, TaskPriority current)
{
    const auto show = context.container->read(showChoiceMenuProvider);
    // Without a priority nothing is preselected, because the menu then has no "none" entry to
    // mark.
    const std::optional<QString> selected =
        current == TaskPriority::none ? std::nullopt : std::optional<QString>(enumName(current));
    const std::optional<QString> chosen = co_await show(
        context.anchor, priorityMenuOptions(*context.palette, current), selected, QStringLiteral("Priority"));
    if (!chosen)
        co_return std::nullopt;
    co_return enumFromName<TaskPriority>(*chosen);
}

QCoro::Task<std::optional<QDate>> pickDueDate(BulkActionContext context)
{
    const auto show = context.container->read(showDatePickerProvider);
    co_return co_await show(context.anchor, dueDatePickerRange(today(*context.container)));
}

QCoro::Task<std::optional<std::vector<QString>>> askSubtasksToComplete(BulkActionContext context,
                                                                       std::vector<QString> selection)
{
    const std::set<QString> selected(selection.begin(), selection.end());
    std::vector<QString> open;
    for (const Task &task : loadedTasks(*context.container)) {
        // With A selected and its open subtasks B and C loaded, C being selected too, only B is
        // collected: C is completed with the selection anyway and would otherwise run twice. Only
        // direct children are found, so an open subtask of B is not.
        if (task.parentId && selected.contains(*task.parentId) && !task.completedAt &&
            !selected.contains(task.id))
            open.push_back(task.id);
    }
    if (open.empty())
        co_return std::vector<QString>();
    const auto confirm = context.container->read(confirmCompleteSubtasksProvider);
    const std::optional<ParentCompletionChoice> choice =
        co_await confirm(int(open.size()), int(selection.size()));
    if (choice == ParentCompletionChoice::all)
        co_return open;
    if (choice == ParentCompletionChoice::parentOnly)
        co_return std::vector<QString>();
    // Any other answer means cancelled. The caller stops on none but goes on with the selection
    // alone on an empty list, so the two must not be mixed up.
    co_return std::nullopt;
}

QCoro::Task<> bulkCompleteAction(BulkActionContext context, BulkSelection selection)
{
    ProviderContainer *container = context.container;
    const std::optional<std::vector<QString>> subtasks =
        co_await askSubtasksToComplete(context, selection.ids);
    if (!subtasks)
        co_return;
    // The two parts share no id, because askSubtasksToComplete leaves out subtasks that are
    // selected themselves.
    std::vector<QString> all = selection.ids;
    all.insert(all.end(), subtasks->begin(), subtasks->end());
    const std::set<QString> allIds(all.begin(), all.end());
    // Noted before anything is completed, because the undo must step a recurring task back with
    // undoAdvance, while the others are reopened.
    std::set<QString> recurring;
    for (const Task &task : loadedTasks(*container)) {
        if (task.isRecurring && allIds.contains(task.id))
            recurring.insert(task.id);
    }
    const TaskIdAction action = [container](QString id) { return complete(container, std::move(id)); };
    // The runs for the subtasks are awaited to the end before the first selected task is
    // completed. A failed subtask does not hold the rest back; merge adds the failures of the
    // second round to those of the first.
    std::set<QString> failed = co_await runEach(*subtasks, action);
    failed.merge(co_await runEach(selection.ids, action));

    const std::set<QString> subtaskIds(subtasks->begin(), subtasks->end());
    // Everything is captured by value, because the undo runs long after this coroutine and its
    // locals are gone.
    BulkUndo undo = [container, subtaskIds, recurring](std::vector<QString> succeeded) {
        return undoBulkComplete(container, std::move(succeeded), subtaskIds, recurring);
    };
    // The counts cover the subtasks too: three selected tasks and two subtasks with one failure
    // give "4 of 5 tasks completed".
    reportBulkOutcome(*container, kVerbComplete, failed, all, std::move(undo), QStringLiteral("completed"),
                      selection.viewKey, {QStringLiteral("task"), ToastTone::success, kDefaultToastDuration});
}

QCoro::Task<> undoBulkComplete(ProviderContainer *container, std::vector<QString> succeeded,
                               std::set<QString> subtasks, std::set<QString> recurring)
{
    std::vector<QString> parents;
    std::vector<QString> children;
    // An id that was not added as a subtask belongs to the selection and goes with the parents,
    // whether or not it has a parent itself.
    for (const QString &id : succeeded)
        (subtasks.contains(id) ? children : parents).push_back(id);
    const TaskIdAction action = [container, recurring](QString id) {
        return recurring.contains(id) ? unAdvance(container, std::move(id))
                                      : reopen(container, std::move(id));
    };
    // The reverse of the completion order. bulkTaskActionRunner throws if an id fails, so the
    // subtasks are reached only when every parent was reopened.
    for (std::vector<QString> *group : {&parents, &children}) {
        if (!group->empty())
            co_await bulkTaskActionRunner(*group, action, kVerbReopen, QStringLiteral("reopened"));
    }
}

QCoro::Task<> bulkReopenAction(BulkActionContext context, BulkSelection selection)
{
    ProviderContainer *container = context.container;
    const std::set<QString> failed =
        co_await runEach(selection.ids, [container](QString id) { return reopen(container, std::move(id)); });
    // reportNoteBulkOutcome leaves the selection alone, so it is cleared here, under the fixed key
    // of the completed view and not selection.viewKey.
    clearSelection(*container, QString::fromLatin1(kCompletedSelectionKey));
    reportNoteBulkOutcome(*container, kVerbReopen, failed, selection.ids, QStringLiteral("reopened"));
}

QCoro::Task<> bulkDeleteAction(BulkActionContext context, BulkSelection selection)
{
    ProviderContainer *container = context.container;
    const std::set<QString> failed =
        co_await runEach(selection.ids, [container](QString id) { return remove(container, std::move(id)); });
    // Receives only the ids whose deletion succeeded, so tasks that are still there are not
    // restored.
    BulkUndo undo = [container](std::vector<QString> succeeded) {
        return restoreAll(container, std::move(succeeded));
    };
    reportBulkOutcome(*container, QStringLiteral("delete"), failed, selection.ids, std::move(undo),
                      QStringLiteral("deleted"), selection.viewKey,
                      {QStringLiteral("task"), ToastTone::destructive, std::chrono::seconds(6)});
}

QCoro::Task<> restoreAll(ProviderContainer *container, std::vector<QString> succeeded)
{
    // restoreOne shows its own failures, so runEach collects nothing.
    co_await runEach(std::move(succeeded),
                     [container](QString id) { return restoreOne(container, std::move(id)); });
}

QCoro::Task<> bulkSetDueDateAction(BulkActionContext context, BulkSelection selection)
{
    ProviderContainer *container = context.container;
    const std::optional<QDate> picked = co_await pickDueDate(context);
    if (!picked)
        co_return;
    // Each task moves by its own kind: a date-only one stays on the picked day in every zone, a timed
    // one keeps its time of day. A task not loaded here is treated as undated.
    const std::map<QString, Task> loaded = loadedTasksById(*container);
    // Read once before the runs start, so the whole batch is moved under the same zone setting.
    const UserTimeZoneSetting zone = taskDayTimeZone();
    const QDate day = *picked;
    // The request is built per id, because the result depends on the task's own due date. The
    // lambda works on the copied map, so updates made by earlier runs do not affect later ones.
    const std::set<QString> failed = co_await runEach(selection.ids, [container, loaded, zone, day](QString id) {
        const auto found = loaded.find(id);
        const Task task = found == loaded.end() ? Task{} : found->second;
        return update(container, dueDateMovedTo(task, day, zone), std::move(id));
    });
    // Neither this report nor the action clears the selection, so the tasks stay selected for
    // another change.
    reportNoteBulkOutcome(*container, QStringLiteral("set the due date on"), failed, selection.ids,
                          QStringLiteral("changed"));
}

QCoro::Task<> bulkSetPriorityAction(BulkActionContext context, BulkSelection selection)
{
    ProviderContainer *container = context.container;
    // The selected tasks may differ in priority, so the menu opens as if there were none: no entry
    // is marked and "Clear priority" is not offered.
    const std::optional<TaskPriority> chosen = co_await pickPriority(context, TaskPriority::none);
    if (!chosen)
        co_return;
    // One request serves all ids, since the new priority does not depend on the task, unlike a
    // moved due date.
    UpdateTaskRequest request;
    request.priority = *chosen;
    const std::set<QString> failed = co_await runEach(selection.ids, [container, request](QString id) {
        return update(container, request, std::move(id));
    });
    reportNoteBulkOutcome(*container, QStringLiteral("set the priority on"), failed, selection.ids,
                          QStringLiteral("changed"));
}

QCoro::Task<> bulkMoveAction(BulkActionContext context, BulkSelection selection)
{
    ProviderContainer *container = context.container;
    const auto pick = container->read(pickMoveDestinationProvider);
    const std::optional<MoveDestination> destination =
        co_await pick(context.anchor, std::set<QString>(selection.ids.begin(), selection.ids.end()));
    if (!destination)
        co_return;
    const std::map<QString, Task> loaded = loadedTasksById(*container);

    // Only an area without a project is handled task by task. A destination with area a1 and
    // project p1 goes to the single call below with p1, and one with neither goes there with no
    // project.
    if (destination->areaId && !destination->projectId) {
        const QString areaId = *destination->areaId;
        const TaskIdAction action = [container, loaded, areaId](QString id) {
            const auto found = loaded.find(id);
            // A task that is not loaded is passed on as none, which moveToArea turns into a
            // failure of that id.
            std::optional<Task> task =
                found == loaded.end() ? std::nullopt : std::optional<Task>(found->second);
            return moveToArea(container, std::move(task), areaId, std::move(id));
        };
        const std::set<QString> failed = co_await runEach(selection.ids, action);
        clearSelection(*container, selection.viewKey);
        reportNoteBulkOutcome(*container, kVerbMove, failed, selection.ids, QStringLiteral("moved"));
        co_return;
    }

    std::vector<Task> tasks;
    // The call below takes whole tasks and not ids, so the loaded ones are looked up here, in the
    // order of the selection.
    for (const QString &id : selection.ids) {
        if (const auto found = loaded.find(id); found != loaded.end())
            tasks.push_back(found->second);
    }
    // One call gives no result per id, so an exception is reported as a failure of the whole
    // selection, and the log keeps the actual reason.
    try {
        co_await container->notifier(taskOrganizationProvider)
            .moveTasksToProject(tasks, destination->projectId);
    } catch (...) {
        logLine(QStringLiteral("[BulkActionConfigs] move to project failed: ") +
                failureText(std::current_exception()));
        showErrorToast(container->notifier(toastControllerProvider),
                       bulkFailureText(kVerbMove, int(selection.ids.size())));
    }
    // Reached after a failure as well, because the catch block does not return.
    clearSelection(*container, selection.viewKey);
}

} // namespace quellory
