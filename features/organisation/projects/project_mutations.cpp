/*
 * Changes projects on screen first and on the service second. Each mutation fills a set of steps
 * and hands it to runOptimisticCreate or runOptimisticUpdate: `apply` writes the local guess into
 * the projects list, `send` makes the request, `commit` takes over the service's answer,
 * `keepQueued` gives the answer for a request that is queued, and `rollback` undoes the guess. The
 * steps hold a raw container pointer, so those that write check the alive token first. Creating,
 * updating and reordering also refresh the area tree on commit, whereas patching a listed project
 * and deleting leave that out.
 */
#include "features/organisation/public/project_mutations.h"

#include "core/items/organisation/organisation_data.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/types/count_format.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/project_repository.h"
#include "features/organisation/public/optimistic_reorder.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

// The kind under which a project's stored version is looked up in the entity cache.
const QString kProjectKind = QStringLiteral("project");

ProjectsNotifier &projectList(ProviderContainer &container)
{
    return container.notifier(projectsProvider);
}

// Empty while the list has no value, so to the callers "not loaded yet" looks the same as "no such
// project". The copied list shares its records with the notifier's state.
DecodedList<Project> currentProjects(ProviderContainer &container)
{
    const auto &state = projectList(container).state();
    return state.hasValue() ? state.value() : DecodedList<Project>{};
}

std::optional<Project> findProject(const DecodedList<Project> &projects, const QString &id)
{
    for (const auto &project : projects) {
        if (project->id == id)
            return *project;
    }
    return std::nullopt;
}

QCoro::Task<> refetchTree(ProviderContainer *container)
{
    QCoro::Task<bool> refreshing = container->notifier(areasWithProjectsNotifierProvider).silentRefresh();
    co_await std::move(refreshing);
}

// A finished task for a step with nothing to do. A plain lambda can return it; with a co_return of
// its own the lambda would itself be a coroutine, whose captures live in the closure and not in
// the coroutine frame.
QCoro::Task<> noStep()
{
    co_return;
}

QCoro::Task<Project> answerCopy(Project copy)
{
    co_return copy;
}

// The "View" action is added only when there is a way to open a route. It captures the finished
// route string, so it does not depend on the project record later.
Toast projectAddedToast(const Project &project, const QString &areaName, const OpenRoute &openRoute)
{
    Toast toast;
    toast.message = projectAddedMessage(project.name, areaName);
    toast.tone = ToastTone::success;
    if (openRoute) {
        const QString route = projectRoutePath(project.id);
        toast.action = ToastLabelledAction{QStringLiteral("View"), [openRoute, route] { openRoute(route); }};
    }
    return toast;
}

// The colours of the area's top-level projects in the current tree.
QStringList projectColorsOfArea(ProviderContainer &container, const QString &areaId)
{
    QStringList colors;
    const auto &state = container.notifier(areasWithProjectsNotifierProvider).state();
    if (!state.hasValue())
        return colors;
    for (const auto &area : state.value()) {
        if (area->id != areaId)
            continue;
        for (const auto &node : area->projects) {
            if (node->color)
                colors << *node->color;
        }
    }
    return colors;
}


// Reads the list when it is called, not when the patch began, so a queued patch is answered with
// the project as shown at that moment, or with none if it has left the list.
QCoro::Task<std::optional<Project>> projectAsItStands(ProviderContainer *container, QString id)
{
    co_return findProject(currentProjects(*container), id);
}

QCoro::Task<std::optional<Project>> keptCopy(Project copy)
{
    co_return copy;
}

QCoro::Task<Project> sendPatchedProjectUpdate(std::shared_ptr<ProjectRepository> repository,
                                              QPointer<EntityCache> cache, QString id,
                                              UpdateProjectRequest request, std::optional<qint64> shownVersion)
{
    // Always the stored version, else the shown copy's: never the request's own.
    const std::optional<qint64> stored = co_await storedVersionOf(cache, id, {kProjectKind});
    // With 7 stored and 6 on the shown copy, 7 is sent, even if the request arrived with 3. With
    // nothing stored 6 is sent, and with no shown copy either the request goes out without an
    // expected version.
    request.expectedVersion = stored ? stored : shownVersion;
    Project updated = co_await repository->updateProject(std::move(id), std::move(request));
    co_return updated;
}

// Unlike sendPatchedProjectUpdate, this respects a version the request already carries and skips
// the look-up then. Otherwise the stored version is used, else `baseVersion`: a request without
// one, nothing stored and a base of 4 sends 4.
QCoro::Task<Project> prepareAndSendUpdate(std::shared_ptr<ProjectRepository> repository,
                                          QPointer<EntityCache> cache, QString id, UpdateProjectRequest request,
                                          qint64 baseVersion)
{
    if (!request.expectedVersion) {
        const std::optional<qint64> stored = co_await storedVersionOf(cache, id, {kProjectKind});
        request.expectedVersion = stored.value_or(baseVersion);
    }
    Project updated = co_await repository->updateProject(std::move(id), std::move(request));
    co_return updated;
}

QCoro::Task<> replaceWith(ProviderContainer *container, ProviderAliveToken alive, Project project)
{
    if (alive)
        projectList(*container).replaceProject(std::move(project));
    co_return;
}

// The list is updated before the tree is fetched again, so the service's record shows without
// waiting for the second request.
QCoro::Task<> replaceAndRefetchTree(ProviderContainer *container, ProviderAliveToken alive, Project project)
{
    if (!alive)
        co_return;
    projectList(*container).replaceProject(std::move(project));
    co_await refetchTree(container);
}

// Answers true just to fit OptimisticCreateSteps<bool>: a deletion has no record to give back, and
// a failure arrives as an exception.
QCoro::Task<bool> sendDeleteProject(std::shared_ptr<ProjectRepository> repository, QString id)
{
    co_await repository->deleteProject(std::move(id));
    co_return true;
}

QCoro::Task<bool> deletionKept()
{
    co_return true;
}

QCoro::Task<bool> sendReorderProjects(std::shared_ptr<ReorderLanes> lanes, QString lane,
                                      std::shared_ptr<ProjectRepository> repository, std::optional<QString> areaId,
                                      std::optional<QString> parentId, QStringList ids)
{
    // The request is handed over as a function with its own copies, so the lane decides when it
    // starts and nothing in it refers to this coroutine's locals.
    std::function<QCoro::Task<>()> send = [repository, areaId, parentId, ids] {
        return repository->reorderProjects(areaId, parentId, ids);
    };
    co_await lanes->run(lane, std::move(send));
    co_return true;
}

QCoro::Task<> refreshListAndTree(ProviderContainer *container, ProviderAliveToken alive)
{
    if (!alive)
        co_return;
    // Both refreshes are created before either is awaited. QCoro tasks start at once, so they run
    // side by side instead of one after the other.
    QCoro::Task<bool> projects = projectList(*container).silentRefresh();
    QCoro::Task<bool> tree = container->notifier(areasWithProjectsNotifierProvider).silentRefresh();
    co_await std::move(projects);
    co_await std::move(tree);
}

QCoro::Task<bool> reorderKept()
{
    co_return true;
}

// The container's entries in the tree by their (restored) sort orders: the tree follows sort-order
// changes in place, so a refused reorder would otherwise keep the dropped order on screen.
void sortTreeContainer(ProviderContainer &container, const std::optional<QString> &areaId,
                       const std::optional<QString> &parentId)
{
    // Asking first keeps a rollback from creating the tree's notifier just to sort it.
    if (!container.exists(areasWithProjectsNotifierProvider))
        return;
    auto &tree = container.notifier(areasWithProjectsNotifierProvider);
    if (!tree.state().hasValue())
        return;
    const auto bySortOrder = [](const auto &a, const auto &b) { return a->sortOrder < b->sortOrder; };
    AreaWithProjectsList areas = tree.state().value();
    for (auto &area : areas) {
        if (areaId && area->id == *areaId) {
            AreaWithProjects sorted = *area;
            // A stable sort leaves entries with equal sort orders in the order they already have.
            std::ranges::stable_sort(sorted.projects, bySortOrder);
            area = std::make_shared<const AreaWithProjects>(std::move(sorted));
        }
        if (!parentId)
            continue;
        for (const auto &node : area->projects) {
            if (node->id != *parentId)
                continue;
            // The records in the tree are shared and const, so a changed sub-project list needs a
            // new parent record and a new area record around it. Other holders of the old records
            // keep seeing them unchanged.
            AreaWithProjects changed = *area;
            for (auto &entry : changed.projects) {
                if (entry->id != *parentId)
                    continue;
                ProjectWithSubprojects parent = *entry;
                std::ranges::stable_sort(parent.subprojects, bySortOrder);
                entry = std::make_shared<const ProjectWithSubprojects>(std::move(parent));
            }
            area = std::make_shared<const AreaWithProjects>(std::move(changed));
            // The loop must end here: it walks the project list of the old area record, which
            // `area` has just released.
            break;
        }
    }
    // A local change like the drop it takes back, so a tree load that began before it keeps it too.
    tree.setAll(std::move(areas));
}
} // namespace

// The project as shown until the service answers. Its version of 1 matters beyond display: an
// update made meanwhile falls back to it when no version is stored. A field not set here keeps the
// default of Project.
Project newProjectCopy(const QString &id, const CreateProjectRequest &request, const DateTime &now)
{
    Project project;
    project.id = id;
    project.name = request.name;
    project.color = request.color;
    project.areaId = request.areaId;
    project.parentProjectId = request.parentProjectId;
    project.viewMode = QStringLiteral("list");
    project.sortOrder = kNewProjectSortOrder;
    project.defaultTab = QStringLiteral("tasks");
    project.createdAt = now;
    project.updatedAt = now;
    project.version = 1;
    return project;
}

DeleteConfirmCopy deleteProjectDialogText(const ProjectDeletionCounts &counts)
{
    DeleteConfirmCopy copy{QStringLiteral("Delete project?"), {}};
    // Sections are counted only where they are already loaded, so zero does not prove there are
    // none. That is why this text still says that any sections go with the project.
    if (counts.subprojects == 0 && counts.sections == 0 && counts.tasks == 0 && counts.notes == 0) {
        copy.message = QStringLiteral("Any sections go with it. Nothing else is deleted: its tasks move to Inbox "
                                      "and its notes stay in Notes. This cannot be undone.");
        return copy;
    }
    QStringList sentences;
    QStringList removed;
    if (counts.subprojects)
        removed << pluralCount(counts.subprojects, QStringLiteral("sub-project"));
    if (counts.sections)
        removed << pluralCount(counts.sections, QStringLiteral("section"));
    if (!removed.isEmpty()) {
        // The verb is singular for exactly one removed thing: one section gives "is", two sections
        // give "are", and one sub-project with one section gives "are" as well, since two kinds
        // are listed.
        const bool single = removed.size() == 1 && counts.subprojects + counts.sections == 1;
        sentences << QStringLiteral("Its ") + joinWithAnd(removed) + (single ? QStringLiteral(" is") : QStringLiteral(" are")) +
                         QStringLiteral(" deleted with it.");
    }
    QStringList kept;
    if (counts.tasks)
        kept << pluralCount(counts.tasks, QStringLiteral("task")) + (counts.tasks == 1 ? QStringLiteral(" moves") : QStringLiteral(" move")) +
                    QStringLiteral(" to Inbox");
    if (counts.notes)
        kept << pluralCount(counts.notes, QStringLiteral("note")) + (counts.notes == 1 ? QStringLiteral(" stays") : QStringLiteral(" stay")) +
                    QStringLiteral(" in Notes");
    if (!kept.isEmpty())
        sentences << QStringLiteral("Its ") + joinWithAnd(kept) + u'.';
    sentences << QStringLiteral("This cannot be undone.");
    copy.message = sentences.join(u' ');
    return copy;
}

// Turns an update request into the fields a project record has, for the local merge; the request
// itself is sent unchanged. {"archived": true} becomes {"archived_at": <now in UTC>}, and false
// becomes a null stamp. The expected version is taken out because it steers the request and is not
// a change to the project.
Json areaPatchBody(Json body, const DateTime &now)
{
    if (!body.is_object())
        return Json::object();
    body.erase("expected_version");
    for (const auto &[flag, stamp] : {std::pair{"completed", "completed_at"}, std::pair{"archived", "archived_at"}}) {
        const auto found = body.find(flag);
        if (found == body.end() || !found->is_boolean())
            continue;
        // Read before the erase, which invalidates `found`.
        const bool set = found->get<bool>();
        body.erase(flag);
        body[stamp] = set ? Json(now.toUtc().toIso8601String().toStdString()) : Json(nullptr);
    }
    return body;
}

// Merges through JSON, so just the keys the project's own JSON contains can change. A patch key it
// lacks is dropped rather than added, and a field that toJson leaves out cannot be set this way.
Project mergeProjectPatch(const Project &project, const Json &patch)
{
    Json written = toJson(project);
    for (const auto &[key, value] : patch.items()) {
        if (written.contains(key))
            written[key] = value;
    }
    return fromJson<Project>(written);
}

// Builds the patch that undoes `patch`: for a project named "Home" and {"name": "House"} it gives
// {"name": "Home"}. A key the old record lacks becomes null, which mergeProjectPatch ignores again
// if the current record lacks it too.
Json patchKeysOf(const Project &before, const Json &patch)
{
    const Json written = toJson(before);
    Json values = Json::object();
    for (const auto &[key, value] : patch.items()) {
        const auto found = written.find(key);
        values[key] = found != written.end() ? *found : Json(nullptr);
    }
    return values;
}

QString projectAddedMessage(const QString &name, const QString &areaName)
{
    return QStringLiteral("Project \"") + name + QStringLiteral("\" added to ") + areaName;
}

// There is no state to hold; the notifier exists for its methods and for the alive token they hand
// to their steps.
std::monostate ProjectMutations::build(Ref &)
{
    return {};
}

QCoro::Task<Project> ProjectMutations::create(CreateProjectRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(projectRepositoryProvider);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The id is made here and sent along, so it must be set before the request is copied into the
    // steps. The local copy, the commit and the rollback all find the project by this one id.
    request.id = id;
    const Project local = newProjectCopy(id, request, DateTime::now(ref().scheduler().clock()));
    const auto alive = aliveToken();

    OptimisticCreateSteps<Project> steps;
    steps.apply = [container, alive, local] {
        if (alive)
            projectList(*container).appendProject(local);
    };
    steps.send = [repository, request, local] { return repository->createProject(request, local); };
    steps.commit = [container, alive, id](Project created) {
        if (!alive)
            return noStep();
        auto &list = projectList(*container);
        // The local copy goes out before the service's record comes in, so the two do not stand in
        // the list side by side.
        list.removeProject(id);
        list.appendProject(created);
        return refetchTree(container);
    };
    // A queued create is answered with the local copy, so the caller gets a project with a usable
    // id although the service has not confirmed it.
    steps.keepQueued = [local] { return answerCopy(local); };
    steps.rollback = [container, alive, id] {
        if (alive)
            projectList(*container).removeProject(id);
    };
    return runOptimisticCreate<Project>(std::move(steps));
}

// Not a coroutine itself: it takes the alive token while the notifier certainly exists and moves
// the arguments into the coroutine's frame.
QCoro::Task<std::optional<Project>> ProjectMutations::createProject(ShowAreaProjectEditor showEditor,
                                                                    std::function<void()> haptic,
                                                                    OpenRoute openRoute, QString areaId,
                                                                    QString areaName)
{
    return runCreateProject(this, aliveToken(), std::move(showEditor), std::move(haptic),
                            std::move(openRoute), std::move(areaId), std::move(areaName));
}

// Asks for name and colour in the editor, creates the project in the area and reports the outcome
// as a toast. `self` may be destroyed during a wait, so it is used before the first one and again
// only after `alive` has been checked.
QCoro::Task<std::optional<Project>>
ProjectMutations::runCreateProject(ProjectMutations *self, ProviderAliveToken alive,
                                   ShowAreaProjectEditor showEditor, std::function<void()> haptic,
                                   OpenRoute openRoute, QString areaId, QString areaName)
{
    // Read before anything is shown: the toasts must reach the window even if the caller is gone.
    ProviderContainer *container = &self->ref().container();
    ToastController *toasts = &container->notifier(toastControllerProvider);
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::project;
    request.containerId = areaId;
    request.containerName = areaName;
    // The suggested colour is the one the area's top-level projects use least; colours of
    // sub-projects do not count.
    request.color = leastUsedPaletteColor(projectColorsOfArea(*container, areaId));
    QCoro::Task<std::optional<AreaProjectEditorResult>> editing = showEditor(std::move(request));
    const std::optional<AreaProjectEditorResult> chosen = co_await std::move(editing);
    if (!chosen || !alive)
        co_return std::nullopt;
    if (haptic)
        haptic();

    CreateProjectRequest create;
    create.name = chosen->name;
    create.color = chosen->color;
    create.areaId = areaId;
    // The exception is kept instead of handled in the catch block, so that the liveness check
    // below comes first for success and failure alike: once the notifier is gone, neither toast is
    // shown.
    std::exception_ptr failure;
    std::optional<Project> created;
    try {
        QCoro::Task<Project> creating = self->create(std::move(create));
        created = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return std::nullopt;
    if (failure) {
        showFailureToast(*toasts, failure);
        co_return std::nullopt;
    }
    ToastQueue::show(*toasts, projectAddedToast(*created, areaName, openRoute));
    co_return created;
}

// Changes just the fields in the request and lets later local changes to the others stand, even if
// the service refuses. The task has no result, but a failure reaches the caller.
QCoro::Task<> ProjectMutations::patchProject(QString id, UpdateProjectRequest request)
{
    ProviderContainer *container = &ref().container();
    // There is no shown copy to patch, so updateProject takes over; it fetches the project from
    // the service when the list does not have it.
    if (!findProject(currentProjects(*container), id))
        return finishPatchFallback(updateProject(std::move(id), std::move(request)));
    auto repository = container->read(projectRepositoryProvider);
    QPointer<EntityCache> cache = container->read(collectionReadContextProvider).cache;
    const auto alive = aliveToken();
    // Computed once, so that apply and rollback work on the same keys and a stamp does not depend
    // on when a step runs.
    const Json patch = areaPatchBody(toJson(request), DateTime::now(ref().scheduler().clock()));
    // Shared between the steps because they are separate functions: apply fills it, then send
    // reads the shown version from it and rollback the old values. It stays empty if the project
    // had gone by the time apply ran.
    auto before = std::make_shared<std::optional<Project>>();

    OptimisticUpdateSteps<Project, Project> steps;
    // Names the project this operation concerns: for id "p1" the key is "projects/p1".
    steps.operationKey = QStringLiteral("projects/") + id;
    // Answers no once the notifier is gone and otherwise gives no opinion.
    steps.shouldSend = [alive] { return alive ? std::nullopt : std::optional<bool>(false); };
    steps.apply = [container, alive, id, patch, before] {
        if (!alive)
            return;
        *before = findProject(currentProjects(*container), id);
        if (*before)
            projectList(*container).replaceProject(mergeProjectPatch(**before, patch));
    };
    steps.send = [repository, cache, id, request, before] {
        return sendPatchedProjectUpdate(repository, cache, id, request,
                                        *before ? std::optional((*before)->version) : std::nullopt);
    };
    steps.commit = [container, alive](Project service) { return replaceWith(container, alive, service); };
    steps.adopt = [container, alive](Project service) { return replaceWith(container, alive, service); };
    steps.keepQueued = [container, id] { return projectAsItStands(container, id); };
    steps.refetch = [repository, id] { return repository->getProject(id); };
    // Restores the patched keys on the record as it is now, not the old record as a whole. If
    // "Home" was renamed to "House" and its colour changed meanwhile, undoing the rename brings
    // back "Home" with the new colour. A project removed meanwhile is not brought back.
    steps.rollback = [container, alive, id, patch, before] {
        if (!alive || !*before)
            return;
        if (const auto current = findProject(currentProjects(*container), id))
            projectList(*container).replaceProject(mergeProjectPatch(*current, patchKeysOf(**before, patch)));
    };
    return finishPatch(runOptimisticUpdate<Project, Project>(std::move(steps)));
}

// Drops the project the runner answers, since patchProject promises none. Taking the task by value
// keeps it in this frame until it has finished, and its exception passes through.
QCoro::Task<> ProjectMutations::finishPatch(QCoro::Task<std::optional<Project>> running)
{
    co_await std::move(running);
}

QCoro::Task<> ProjectMutations::finishPatchFallback(QCoro::Task<Project> running)
{
    co_await std::move(running);
}

QCoro::Task<Project> ProjectMutations::updateProject(QString id, UpdateProjectRequest request)
{
    return runUpdateProject(this, aliveToken(), std::move(id), std::move(request));
}

// Shows the whole updated record at once and answers the service's version of it, or the local one
// when the runner has none. The original record is the base for the local copy, for the fallback
// version and for the rollback.
QCoro::Task<Project> ProjectMutations::runUpdateProject(ProjectMutations *self, ProviderAliveToken alive, QString id,
                                                        UpdateProjectRequest request)
{
    ProviderContainer *container = &self->ref().container();
    auto repository = container->read(projectRepositoryProvider);
    QPointer<EntityCache> cache = container->read(collectionReadContextProvider).cache;
    const DateTime now = DateTime::now(self->ref().scheduler().clock());
    std::optional<Project> found = findProject(currentProjects(*container), id);
    // A project that is not in the list is fetched first, since the local copy, the base version
    // and the rollback all need a full record. A failing fetch throws before any step has run.
    if (!found) {
        Project fetched = co_await repository->getProject(id);
        found = std::move(fetched);
    }
    const Project original = *found;
    Project local = original;
    if (request.name)
        local.name = *request.name;
    // Three cases: no value leaves the colour alone, an empty string removes it, and anything else
    // sets it.
    if (request.color)
        local.color = request.color->isEmpty() ? std::nullopt : request.color;
    if (request.viewMode)
        local.viewMode = *request.viewMode;
    if (request.defaultTab)
        local.defaultTab = *request.defaultTab;
    // Archiving stamps the moment this update began; un-archiving clears the stamp. Without a
    // value the project stays as it is.
    if (request.archived)
        local.archivedAt = *request.archived ? std::optional(now) : std::nullopt;
    local.updatedAt = now;

    OptimisticUpdateSteps<Project, Project> steps;
    steps.apply = [container, alive, local] {
        if (alive)
            projectList(*container).replaceProject(local);
    };
    steps.send = [repository, cache, id, request, original] {
        return prepareAndSendUpdate(repository, cache, id, request, original.version);
    };
    steps.commit = [container, alive](Project service) { return replaceAndRefetchTree(container, alive, service); };
    // When the runner adopts a service record, just the list takes it over; the tree is fetched
    // again on commit alone.
    steps.adopt = [container, alive](Project service) { return replaceWith(container, alive, service); };
    steps.keepQueued = [local] { return keptCopy(local); };
    steps.refetch = [repository, id] { return repository->getProject(id); };
    // Puts back the whole original record, where patchProject restores just the patched keys.
    steps.rollback = [container, alive, original] {
        if (alive)
            projectList(*container).replaceProject(original);
    };
    const std::optional<Project> answer = co_await runOptimisticUpdate<Project, Project>(std::move(steps));
    co_return answer.value_or(local);
}

QCoro::Task<> ProjectMutations::deleteProject(QString id)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(projectRepositoryProvider);
    const auto alive = aliveToken();
    // Taken before apply removes the project, as the rollback has no other source for the record.
    // If it was not in the list, the rollback adds nothing.
    const std::optional<Project> remembered = findProject(currentProjects(*container), id);

    OptimisticCreateSteps<bool> steps;
    steps.apply = [container, alive, id] {
        if (alive)
            projectList(*container).removeProject(id);
    };
    steps.send = [repository, id] { return sendDeleteProject(repository, id); };
    // The project has already left the list in apply, so a confirmed deletion has nothing more to
    // write.
    steps.commit = [](bool) { return noStep(); };
    steps.keepQueued = deletionKept;
    steps.rollback = [container, alive, remembered] {
        if (alive && remembered)
            projectList(*container).appendProject(*remembered);
    };
    return finishDelete(runOptimisticCreate<bool>(std::move(steps)));
}

QCoro::Task<> ProjectMutations::finishDelete(QCoro::Task<bool> running)
{
    co_await std::move(running);
}

// Gives the projects in `orderedIds` their position as sort order: for ["b", "a"], b gets 0 and a
// gets 1, while a project not named keeps its own. The list is rewritten at once, then the request
// is sent through the container's lane.
QCoro::Task<> ProjectMutations::reorderProjects(QStringList orderedIds, std::optional<QString> areaId,
                                                std::optional<QString> parentProjectId)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(projectRepositoryProvider);
    auto lanes = container->read(reorderLanesProvider);
    const auto alive = aliveToken();
    const DecodedList<Project> current = currentProjects(*container);
    DecodedList<Project> updated = current;
    for (auto &project : updated) {
        const qsizetype position = orderedIds.indexOf(project->id);
        if (position < 0)
            continue;
        // The records are shared and const, so a copy is changed and swapped in. `current` keeps
        // pointing at the old ones, which is what the rollback relies on.
        Project copy = *project;
        copy.sortOrder = position;
        project = std::make_shared<const Project>(std::move(copy));
    }
    // One lane per container, and a parent takes precedence over an area: parent "p1" gives
    // "projects/parent:p1", area "a1" without a parent gives "projects/area:a1". Reorders of
    // different containers thus use different lanes.
    const QString lane = parentProjectId ? QStringLiteral("projects/parent:") + *parentProjectId
                                         : QStringLiteral("projects/area:") + areaId.value_or(QString());

    OptimisticCreateSteps<bool> steps;
    steps.apply = [container, alive, updated] {
        if (alive)
            projectList(*container).setAll(updated);
    };
    steps.send = [lanes, lane, repository, areaId, parentProjectId, orderedIds] {
        return sendReorderProjects(lanes, lane, repository, areaId, parentProjectId, orderedIds);
    };
    steps.commit = [container, alive](bool) { return refreshListAndTree(container, alive); };
    steps.keepQueued = reorderKept;
    steps.rollback = [container, alive, current, areaId, parentProjectId] {
        if (!alive)
            return;
        // This must come before the tree is sorted, because sortTreeContainer sorts by the sort
        // orders that this call restores.
        projectList(*container).setAll(current);
        sortTreeContainer(*container, areaId, parentProjectId);
    };
    return finishDelete(runOptimisticCreate<bool>(std::move(steps)));
}

const NotifierProvider<ProjectMutations> projectMutationsProvider(QStringLiteral("projectMutationsProvider"),
                                                                  KeepAlive::yes);

} // namespace quellory
