/*
 * Runs the starter checklist's "create an area" and "create a project" items. Each item opens the
 * matching creation flow, and its task is completed only after that flow has returned something,
 * so a cancelled flow leaves the item open. A project needs an area to live in, so its item uses
 * the first area there is or goes through the area flow beforehand. Completions go through one
 * guarded helper, whose answer becomes the result of the run.
 */
#include "features/organisation/public/starter_checklist_items.h"

#include "features/organisation/public/project_mutations.h"
#include "features/preferences/public/starter_checklist.h"
#include "core/items/lookups/item_lookups.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_mutations.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QStringList>

namespace quellory {

namespace {

// The id is a value because the coroutine may still need it after the caller's copy has gone.
QCoro::Task<> completeTask(ProviderContainer *container, QString taskId)
{
    co_await container->notifier(taskMutationsProvider).completeGuarded(std::move(taskId));
}

// Completes the tasks one after another; a failure shows as an error toast and ends the run.
QCoro::Task<bool> completeTasks(ProviderContainer *container, QStringList taskIds)
{
    ToastController &toasts = container->notifier(toastControllerProvider);
    for (const QString &taskId : taskIds) {
        // Capturing the loop's reference by value copies the id itself, so the action does not
        // depend on the list element.
        const GuardedAction action = [container, taskId] { return completeTask(container, taskId); };
        if (!co_await ErrorSnackbar::succeededOn(toasts, action))
            co_return false;
    }
    co_return true;
}

// The parent's open create-an-area subtasks.
QStringList openAreaItemsOf(ProviderContainer &container, const QString &parentId)
{
    QStringList ids;
    const auto actions = container.read(starterChecklistProvider);
    const TaskListSnapshot tasks = container.read(taskListSnapshotProvider);
    // Without a snapshot the answer is an empty list, which completeTasks accepts as a success
    // with nothing to do.
    if (!tasks)
        return ids;
    for (const auto &task : *tasks) {
        // An unset task->parentId never equals the text passed in, so top-level tasks do not match
        // even when the caller passes an empty parent id.
        if (task && task->parentId == parentId && !task->completedAt &&
            starterItemKindOf(actions, task->id) == StarterItemKind::createArea)
            ids.append(task->id);
    }
    return ids;
}

struct ProjectHome {
    QString id;
    QString name;
};

std::optional<ProjectHome> firstArea(ProviderContainer &container)
{
    // None when the list has no value, is empty or starts with a null entry; the caller then goes
    // through the area flow.
    const auto areas = container.read(destinationAreasProvider);
    if (!areas.hasValue() || areas.value().empty() || !areas.value().front())
        return std::nullopt;
    return ProjectHome{areas.value().front()->id, areas.value().front()->name};
}

} // namespace

std::optional<StarterItemKind> starterItemKindOf(const std::map<QString, QString> &actions, const QString &taskId)
{
    // A task that is not in the map, or has another action word, gives none, so ordinary tasks are
    // told apart from starter items.
    const auto found = actions.find(taskId);
    if (found == actions.end())
        return std::nullopt;
    if (found->second == u"create_area")
        return StarterItemKind::createArea;
    if (found->second == u"create_project")
        return StarterItemKind::createProject;
    return std::nullopt;
}

QCoro::Task<bool> runStarterChecklistItem(ProviderContainer &container, StarterItemSeams seams, Task subtask,
                                          StarterItemKind kind)
{
    ProviderContainer *providers = &container;
    std::optional<ProjectHome> home;
    // For createArea the home stays unset, so the area flow below runs even when areas already
    // exist.
    if (kind == StarterItemKind::createProject)
        home = firstArea(*providers);
    if (!home) {
        QCoro::Task<std::optional<Area>> creatingArea =
            createAreaFlow(*providers, seams.showEditor, seams.openRoute);
        const std::optional<Area> area = co_await std::move(creatingArea);
        if (!area)
            co_return false;
        // An area made on the way to a project also fulfils the sibling "create an area" items, so
        // those are completed too; a createArea run completes just its own subtask.
        const QStringList areaItems = kind == StarterItemKind::createArea
                                          ? QStringList{subtask.id}
                                          : openAreaItemsOf(*providers, subtask.parentId.value_or(QString()));
        // A failed completion decides the answer of a createArea run only; a createProject run
        // goes on, as its area exists by now.
        const bool ticked = co_await completeTasks(providers, areaItems);
        if (kind == StarterItemKind::createArea)
            co_return ticked;
        home = ProjectHome{area->id, area->name};
    }
    QCoro::Task<std::optional<Project>> creatingProject =
        providers->notifier(projectMutationsProvider)
            .createProject(seams.showEditor, {}, seams.openRoute, home->id, home->name);
    const std::optional<Project> project = co_await std::move(creatingProject);
    if (!project)
        co_return false;
    co_return co_await completeTasks(providers, QStringList{subtask.id});
}

} // namespace quellory
