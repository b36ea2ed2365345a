/*
 * Runs what a project's row menu and its "Add sub-project" action do, from the look-up in the tree
 * to the closing toast. The public functions that return a task are plain wrappers: they hand a
 * container pointer and by-value arguments to a coroutine, whose frame then keeps those arguments
 * across the waits. runMenu shows the menu and passes the choice to runEdit, runArchive, runDelete
 * or the favourite toggle. Project changes go through ProjectMutations. The container is not owned
 * and must outlive a running action, while the row may vanish during any wait on the user.
 */
#include "features/organisation/public/project_menu.h"

#include "core/store/collections/collection_providers.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/project_mutations.h"
#include "core/items/organisation/organisation_data.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/completed_tasks.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QSet>

namespace quellory {

namespace {

// The menu entries carry these values and runMenu compares the choice with them. An entry whose
// value runMenu does not know is still answered to the caller, but nothing is done for it.
const QString kToggleFavorite = QStringLiteral("toggle_favorite");
const QString kEdit = QStringLiteral("edit");
const QString kArchive = QStringLiteral("archive");
const QString kDelete = QStringLiteral("delete");
constexpr int kArchiveIcon = 0xE149;

// A project as the tree holds it, with the ids of its sub-projects (none for a sub-project).
struct TreeProject {
    QString id;
    QString name;
    std::optional<QString> color;
    QStringList subprojectIds;
    // Holds the colours that are set, so it can be shorter than subprojectIds and must not be
    // paired with it by index: three sub-projects, one without a colour, give three ids and two
    // colours.
    QStringList subprojectColors;
};

// Searches both levels of the tree and copies what it finds, so the result stays usable when the
// tree changes during a later wait. None while the tree has no value yet or when the id is in
// neither level.
std::optional<TreeProject> treeProject(ProviderContainer &container, const QString &id)
{
    const auto &state = container.notifier(areasWithProjectsNotifierProvider).state();
    if (!state.hasValue())
        return std::nullopt;
    for (const auto &area : state.value()) {
        for (const auto &node : area->projects) {
            if (node->id == id) {
                TreeProject found{node->id, node->name, node->color, {}, {}};
                for (const auto &sub : node->subprojects) {
                    found.subprojectIds << sub->id;
                    if (sub->color)
                        found.subprojectColors << *sub->color;
                }
                return found;
            }
            for (const auto &sub : node->subprojects) {
                // Both lists stay empty for a sub-project, so deleting one counts just the
                // sub-project itself.
                if (sub->id == id)
                    return TreeProject{sub->id, sub->name, sub->color, {}, {}};
            }
        }
    }
    return std::nullopt;
}

// An unset contextAlive counts as gone: an action then stops after its first wait instead of going
// on without being able to ask.
bool alive(const ProjectMenuSeams &seams)
{
    return seams.contextAlive && seams.contextAlive();
}

ErrorSnackbarTargets snackbarTargets(const ProjectMenuSeams &seams, ToastController *toasts)
{
    return rowMenuSnackbarTargets(seams.contextAlive, toasts);
}

QCoro::Task<> toggleFavorite(FavoritesNotifier *favorites, QString projectId)
{
    QCoro::Task<> toggling = favorites->toggle(std::move(projectId), FavoriteType::project);
    co_await std::move(toggling);
}

// Drops the updated project, because a GuardedAction yields no value. An exception still reaches
// whoever awaits the task.
QCoro::Task<> updateProject(ProjectMutations *mutations, QString id, UpdateProjectRequest request)
{
    QCoro::Task<Project> updating = mutations->updateProject(std::move(id), std::move(request));
    co_await std::move(updating);
}

// Archiving from the menu or from the editor's "Archive": the drawer closes and the project's open
// page is left before the change is sent.
QCoro::Task<> runArchive(ProviderContainer *container, ProjectMenuSeams seams, QString projectId)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    ProjectMutations *mutations = &container->notifier(projectMutationsProvider);
    // Read before the drawer closes and before any navigation, since both may change the location
    // that is compared below.
    const QString location = seams.currentLocation();
    if (seams.closeDrawer)
        seams.closeDrawer();
    if (location == projectRoutePath(projectId))
        seams.go(QStringLiteral("/tasks/today"));
    // Just `archived` is set; ProjectMutations leaves a field without a value as it is, so name
    // and colour survive.
    UpdateProjectRequest update;
    update.archived = true;
    // A QCoro task starts running as soon as it is created, so the request is wrapped in a
    // function: it begins when the guard calls it, not before. The captures are copies, as the
    // action must not depend on this frame's locals.
    GuardedAction action = [mutations, projectId, update] { return updateProject(mutations, projectId, update); };
    QCoro::Task<> guarded = ErrorSnackbar::guard(snackbarTargets(seams, toasts), std::move(action));
    co_await std::move(guarded);
}

// Opens the editor filled with the project as it stood when the menu was opened, then either
// archives it or sends the chosen name and colour. Nothing is sent when the editor is dismissed or
// the row is gone by then.
QCoro::Task<> runEdit(ProviderContainer *container, ProjectMenuSeams seams, TreeProject project)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    ProjectMutations *mutations = &container->notifier(projectMutationsProvider);
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::project;
    request.id = project.id;
    request.name = project.name;
    request.color = project.color;
    QCoro::Task<std::optional<AreaProjectEditorResult>> editing = seams.showEditor(std::move(request));
    const std::optional<AreaProjectEditorResult> chosen = co_await std::move(editing);
    if (!chosen || !alive(seams))
        co_return;
    if (seams.haptic)
        seams.haptic();
    // Archiving takes the place of saving: the name and colour in the same result are not sent.
    if (chosen->archive) {
        if (seams.haptic)
            seams.haptic();
        // The seams can be moved away here because this branch returns without using them again.
        QCoro::Task<> archiving = runArchive(container, std::move(seams), project.id);
        co_await std::move(archiving);
        co_return;
    }
    UpdateProjectRequest update;
    update.name = chosen->name;
    update.color = chosen->color;
    const QString id = project.id;
    GuardedAction action = [mutations, id, update] { return updateProject(mutations, id, update); };
    QCoro::Task<> guarded = ErrorSnackbar::guard(snackbarTargets(seams, toasts), std::move(action));
    co_await std::move(guarded);
}

// The menu's "Delete": once confirmed, the drawer closes and the project's open page is left before
// the deletion is sent, whatever its outcome.
QCoro::Task<> runDelete(ProviderContainer *container, ProjectMenuSeams seams, TreeProject project)
{
    const QString location = seams.currentLocation();
    const QString page = projectRoutePath(project.id);
    // Copied out first, because the seams are moved into confirmDeleteProject below while `leave`
    // still needs these two after the confirmation.
    std::function<void()> closeDrawer = seams.closeDrawer;
    OpenRoute go = seams.go;
    std::function<void()> leave = [closeDrawer, go, location, page] {
        if (closeDrawer)
            closeDrawer();
        if (location == page)
            go(QStringLiteral("/tasks/today"));
    };
    QCoro::Task<bool> deleting =
        confirmDeleteProject(*container, std::move(seams), project.id, project.subprojectIds, std::move(leave));
    co_await std::move(deleting);
}

// Answers true when deleteProject ended without throwing, and false when the user cancelled, the
// row went meanwhile or the deletion failed. `beforeDelete` may be empty; it runs after the
// liveness check, so a cancelled dialog leaves the drawer and the page alone.
QCoro::Task<bool> runConfirmedDelete(ProviderContainer *container, ProjectMenuSeams seams, QString projectId,
                                     QStringList subprojectIds, std::function<void()> beforeDelete)
{
    ToastController *toasts = &container->notifier(toastControllerProvider);
    // The counts are those at the moment the dialog opens; the text does not follow changes made
    // while it is shown.
    const DeleteConfirmCopy copy = deleteProjectDialogText(projectDeletionCounts(*container, projectId, subprojectIds));
    QCoro::Task<bool> confirming = seams.confirmDelete(DialogTexts{copy.title, copy.message});
    const bool confirmed = co_await std::move(confirming);
    if (!confirmed || !alive(seams))
        co_return false;
    if (beforeDelete)
        beforeDelete();
    try {
        QCoro::Task<> deleting = container->notifier(projectMutationsProvider).deleteProject(projectId);
        co_await std::move(deleting);
    } catch (...) {
        // Shown without asking for liveness again: `beforeDelete` may have left the page by now,
        // and the user still has to learn that the project was not deleted.
        showFailureToast(*toasts, std::current_exception());
        co_return false;
    }
    co_return true;
}

// Answers the chosen value once its action has ended, even when the editor or the confirmation it
// opened was cancelled. `entries` is the one difference between the row menu and the drawer menu.
QCoro::Task<std::optional<QString>> runMenu(ProviderContainer *container, ProjectMenuSeams seams,
                                            QString projectId, std::optional<AnchorRect> anchor,
                                            QList<ChoiceMenuItem> (*entries)(bool favorite))
{
    // One snapshot serves the whole action: the editor is filled from it and the deletion takes
    // its sub-project ids from it, whatever happens to the tree while the menu is open.
    const std::optional<TreeProject> project = treeProject(*container, projectId);
    if (!project)
        co_return std::nullopt;
    FavoriteKey key;
    key.entityId = projectId;
    key.type = FavoriteType::project;
    const bool favorite = container->read(isFavoritedProvider(key));
    QCoro::Task<std::optional<QString>> choosing = seams.showChoiceMenu(anchor, entries(favorite));
    const std::optional<QString> chosen = co_await std::move(choosing);
    if (!chosen || !alive(seams))
        co_return std::nullopt;
    if (*chosen == kToggleFavorite) {
        ToastController *toasts = &container->notifier(toastControllerProvider);
        FavoritesNotifier *favorites = &container->notifier(favoritesProvider);
        GuardedAction action = [favorites, projectId] { return toggleFavorite(favorites, projectId); };
        QCoro::Task<> guarded = ErrorSnackbar::guard(snackbarTargets(seams, toasts), std::move(action));
        co_await std::move(guarded);
    } else if (*chosen == kEdit) {
        QCoro::Task<> editing = runEdit(container, seams, *project);
        co_await std::move(editing);
    } else if (*chosen == kArchive) {
        QCoro::Task<> archiving = runArchive(container, seams, projectId);
        co_await std::move(archiving);
    } else if (*chosen == kDelete) {
        QCoro::Task<> deleting = runDelete(container, seams, *project);
        co_await std::move(deleting);
    }
    co_return chosen;
}

QCoro::Task<std::optional<Project>> runAddSubproject(ProviderContainer *container, ProjectMenuSeams seams,
                                                     QString parentId)
{
    const std::optional<TreeProject> parent = treeProject(*container, parentId);
    if (!parent)
        co_return std::nullopt;
    // Read before anything is shown: the toasts must reach the window even if the row is gone.
    ToastController *toasts = &container->notifier(toastControllerProvider);
    ProjectMutations *mutations = &container->notifier(projectMutationsProvider);
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::project;
    // With this set, the container named below is the parent project rather than an area.
    request.subproject = true;
    request.containerId = parent->id;
    request.containerName = parent->name;
    request.color = leastUsedPaletteColor(parent->subprojectColors);
    QCoro::Task<std::optional<AreaProjectEditorResult>> editing = seams.showEditor(std::move(request));
    const std::optional<AreaProjectEditorResult> chosen = co_await std::move(editing);
    if (!chosen || !alive(seams))
        co_return std::nullopt;
    if (seams.haptic)
        seams.haptic();
    // Taken now: the row may leave the tree while the request runs.
    const OpenRoute push = seams.push;
    CreateProjectRequest create;
    create.name = chosen->name;
    create.color = chosen->color;
    // No area is set on the request; the parent alone says where the new project belongs.
    create.parentProjectId = parent->id;
    std::optional<Project> created;
    try {
        QCoro::Task<Project> creating = mutations->create(std::move(create));
        created = co_await std::move(creating);
    } catch (...) {
        if (alive(seams))
            showFailureToast(*toasts, std::current_exception());
        co_return std::nullopt;
    }
    // The project has been created by now, so it is still answered although the toast is left out.
    if (!alive(seams))
        co_return created;
    Toast toast;
    toast.message = subprojectAddedMessage(created->name);
    toast.tone = ToastTone::success;
    const QString route = projectRoutePath(created->id);
    toast.action = ToastLabelledAction{QStringLiteral("View"), [push, route] { push(route); }};
    ToastQueue::show(*toasts, std::move(toast));
    co_return created;
}

} // namespace

// Counts what the delete dialog names, from data already loaded, so a zero can also mean "not
// known". For project P with sub-projects A and B the set is {P, A, B}: a task in A counts, a task
// in another project or in none does not. Sections, tasks and notes of the sub-projects are
// therefore included.
ProjectDeletionCounts projectDeletionCounts(ProviderContainer &container, const QString &projectId,
                                            const QStringList &subprojectIds)
{
    QSet<QString> projects(subprojectIds.begin(), subprojectIds.end());
    projects.insert(projectId);
    const auto inProjects = [&](const std::optional<QString> &id) { return id && projects.contains(*id); };
    ProjectDeletionCounts counts;
    counts.subprojects = int(subprojectIds.size());
    // Only sections already known: reading an unwatched family would start a load just to drop it.
    for (const QString &id : projects)
        if (container.exists(projectSectionsProvider(id)))
            counts.sections += int(container.read(projectSectionsOrEmptyProvider(id)).size());
    for (const auto &task : loadedListOrEmpty<decltype(tasksProvider), Task>(container, tasksProvider))
        counts.tasks += inProjects(task->projectId) ? 1 : 0;
    // Completed tasks are kept by a provider of their own and are added to the same total as the
    // others.
    if (container.exists(completedTasksProvider)) {
        const CompletedState &completed = container.notifier(completedTasksProvider).state();
        for (const auto &task : completed.hasValue() ? completed.value() : CompletedList{})
            counts.tasks += inProjects(task->projectId) ? 1 : 0;
    }
    for (const auto &note : loadedListOrEmpty<decltype(notesProvider), Note>(container, notesProvider))
        counts.notes += inProjects(note->projectId) ? 1 : 0;
    return counts;
}

QCoro::Task<bool> confirmDeleteProject(ProviderContainer &container, ProjectMenuSeams seams, QString projectId,
                                       QStringList subprojectIds, std::function<void()> beforeDelete)
{
    return runConfirmedDelete(&container, std::move(seams), std::move(projectId), std::move(subprojectIds),
                              std::move(beforeDelete));
}

// drawerProjectMenuEntries changes this list by position, so adding or reordering entries here
// means adjusting the indexes there.
QList<ChoiceMenuItem> projectMenuEntries(bool favorite)
{
    // A filled star while the project is a favourite, an outlined one otherwise.
    const QString star = favorite ? iconForStoredCodePoint(QStringLiteral("58877")).text() : materialIconText(0xE5F9);
    return {{kToggleFavorite, favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"),
             star, false, std::nullopt},
            choiceMenuDivider(),
            {kEdit, QStringLiteral("Edit"), materialIconText(0xF030F), false, std::nullopt},
            choiceMenuDivider(),
            {kDelete, QStringLiteral("Delete"), materialIconText(0xE1BB), true, std::nullopt}};
}

// Builds on the row menu's list. Without its dividers that is favourite, edit, delete, so index 1
// is the edit entry to relabel, and inserting at 2 puts "Archive" between it and "Delete". The
// dividers have to go first: before that, index 1 is a divider.
QList<ChoiceMenuItem> drawerProjectMenuEntries(bool favorite)
{
    QList<ChoiceMenuItem> entries = projectMenuEntries(favorite);
    entries.removeIf([](const ChoiceMenuItem &item) { return item.divider; });
    entries[1].label = QStringLiteral("Edit project");
    entries.insert(2, {kArchive, QStringLiteral("Archive"), materialIconText(kArchiveIcon), false, std::nullopt});
    return entries;
}

QString subprojectAddedMessage(const QString &name)
{
    return QStringLiteral("Subproject \"") + name + QStringLiteral("\" added");
}

QCoro::Task<std::optional<QString>> showProjectRowMenu(ProviderContainer &container, ProjectMenuSeams seams,
                                                       QString projectId, std::optional<AnchorRect> anchor)
{
    return runMenu(&container, std::move(seams), std::move(projectId), anchor, projectMenuEntries);
}

QCoro::Task<std::optional<QString>> showDrawerProjectRowMenu(ProviderContainer &container, ProjectMenuSeams seams,
                                                             QString projectId, std::optional<AnchorRect> anchor)
{
    return runMenu(&container, std::move(seams), std::move(projectId), anchor, drawerProjectMenuEntries);
}

QCoro::Task<std::optional<Project>> addSubprojectFromNode(ProviderContainer &container, ProjectMenuSeams seams,
                                                          QString parentId)
{
    return runAddSubproject(&container, std::move(seams), std::move(parentId));
}

} // namespace quellory
