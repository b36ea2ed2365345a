/*
 * Applies area creation, updates, deletion and reordering to the in-memory area tree first and
 * sends them to the area repository after that. Each mutation fills a set of steps (apply, send,
 * commit, keepQueued, rollback) from small pure functions that compute the new tree or project
 * list, and hands them to a shared optimistic runner. An update of an area that is not in the
 * loaded tree skips this and goes straight to the repository. The steps can run long after the
 * call that built them, so they hold the container as a plain pointer and check an alive token
 * before touching it. Tree and list entries are shared and const, so a change replaces an entry
 * instead of editing it.
 */
#include "features/organisation/areas/area_mutations.h"
#include "platform/router/route_location.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/optimistic_reorder.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "core/items/organisation/organisation_data.h"

#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

const QString kViewLabel = QStringLiteral("View");

using MaybeArea = std::optional<Area>;

AreasWithProjectsNotifier &treeOf(ProviderContainer &container)
{
    return container.notifier(areasWithProjectsNotifierProvider);
}

// Returns a copy, and an empty list while the tree has no value. A caller that must tell "not
// loaded" from "no areas" has to ask hasValue() itself, as deleteArea does.
AreasWithProjectsNotifier::List currentTree(AreasWithProjectsNotifier &tree)
{
    const auto &state = tree.state();
    return state.hasValue() ? state.value() : AreasWithProjectsNotifier::List{};
}

// Takes its arguments by value because they must live in the coroutine's own frame across the
// wait. The step lambdas only call such functions and are not coroutines themselves, so destroying
// a lambda cannot pull its captures from under a running request.
QCoro::Task<MaybeArea> sendCreate(std::shared_ptr<AreaRepository> repository, CreateAreaRequest request,
                                  Area queuedRow)
{
    Area created = co_await repository->createArea(std::move(request), std::move(queuedRow));
    MaybeArea answer = std::move(created);
    co_return answer;
}

// The answer of a creation kept in the outbox. runCreateArea reads the empty value as "nothing to
// open yet" and shows no toast.
QCoro::Task<MaybeArea> noArea()
{
    co_return std::nullopt;
}

// Stands where a refetch would go once the alive token has lapsed, so commit and adopt still
// return a task that can be awaited.
QCoro::Task<> noStep()
{
    co_return;
}

QCoro::Task<> refetchTree(ProviderContainer *container)
{
    QCoro::Task<bool> refreshing = treeOf(*container).silentRefresh();
    co_await std::move(refreshing);
}

// The "View" action is added only when a route opener is set. Its lambda copies the opener and the
// route, since the button can be pressed after the area and the calling coroutine are gone.
Toast areaCreatedToast(const Area &area, const OpenRoute &openRoute)
{
    Toast toast;
    toast.message = areaCreatedMessage(area.name);
    toast.tone = ToastTone::success;
    if (openRoute) {
        const QString route = areaRoutePath(area.id);
        toast.action = ToastLabelledAction{kViewLabel, [openRoute, route] { openRoute(route); }};
    }
    return toast;
}


// Wraps a finished copy as a const entry. Every edit here follows the same path: copy the entry,
// change the copy, wrap it, put the new pointer in the list. Holders of the old pointer keep
// seeing the old data.
template <typename Item> std::shared_ptr<const Item> shared(Item item)
{
    return std::make_shared<const Item>(std::move(item));
}

// Answers a copy rather than a pointer into the tree, so the result stays valid after the tree is
// replaced. None when no entry has the id, which includes an empty tree.
std::optional<AreaWithProjects> findArea(const AreaWithProjectsList &tree, const QString &id)
{
    for (const auto &area : tree) {
        if (area->id == id)
            return *area;
    }
    return std::nullopt;
}

// deleteArea has no result of its own; the true gives the step runner a value to carry. A failure
// leaves as an exception from the wait.
QCoro::Task<bool> sendDelete(std::shared_ptr<AreaRepository> repository, QString id,
                             std::optional<QString> destinationId)
{
    co_await repository->deleteArea(std::move(id), std::move(destinationId));
    co_return true;
}

// Takes the place of the tree's silentRefresh in a reorder whose alive token has lapsed: it
// answers true without reading the container.
QCoro::Task<bool> refreshSkipped()
{
    co_return true;
}

QCoro::Task<std::optional<Area>> noAreaYet()
{
    co_return std::nullopt;
}

// Tasks and notes held in memory lose their reference to the deleted area. Lists that are not loaded
// are left alone.
void clearAreaFromLists(ProviderContainer &container, const QString &areaId)
{
    if (container.exists(tasksProvider)) {
        auto &tasks = container.notifier(tasksProvider);
        if (tasks.state().hasValue()) {
            DecodedList<Task> list = tasks.state().value();
            // The list is written back only when at least one task pointed at the area, so a
            // deletion that touches no task does not set the list again. The notes below follow
            // the same pattern.
            bool changed = false;
            for (auto &task : list) {
                if (task->areaId == areaId) {
                    Task copy = *task;
                    copy.areaId.reset();
                    task = shared(std::move(copy));
                    changed = true;
                }
            }
            if (changed)
                tasks.setTasks(std::move(list));
        }
    }
    if (container.exists(notesProvider)) {
        auto &notes = container.notifier(notesProvider);
        if (notes.state().hasValue()) {
            DecodedList<Note> list = notes.state().value();
            bool changed = false;
            for (auto &note : list) {
                if (note->areaId == areaId) {
                    Note copy = *note;
                    copy.areaId.reset();
                    note = shared(std::move(copy));
                    changed = true;
                }
            }
            if (changed)
                notes.replaceList(std::move(list));
        }
    }
}

// The project list's notifier when it is mounted with a value; the deletion never starts a load.
ProjectsNotifier *loadedProjects(ProviderContainer &container)
{
    if (!container.exists(projectsProvider))
        return nullptr;
    auto &projects = container.notifier(projectsProvider);
    return projects.state().hasValue() ? &projects : nullptr;
}

// Refreshes the tree and, when it is mounted, the project list. QCoro tasks start when called, so
// both refreshes are under way before the first is awaited. The container is read only before that
// first wait; keep it so, because nothing checks afterwards that it still exists.
QCoro::Task<> refreshAfterMove(ProviderContainer *container)
{
    QCoro::Task<bool> tree = treeOf(*container).silentRefresh();
    std::optional<QCoro::Task<bool>> projects;
    if (container->exists(projectsProvider))
        projects.emplace(container->notifier(projectsProvider).silentRefresh());
    co_await std::move(tree);
    if (projects)
        co_await std::move(*projects);
}

// The commit step of a deletion. Without a destination no projects changed area, so clearing the
// references in tasks and notes is enough; with one, the locally computed places are replaced by
// the service's through a refresh.
QCoro::Task<> afterAreaDeleted(ProviderContainer *container, ProviderAliveToken alive, QString id,
                               std::optional<QString> destinationId)
{
    if (!alive)
        co_return;
    clearAreaFromLists(*container, id);
    if (destinationId)
        co_await refreshAfterMove(container);
}

// Does the same local clearing as afterAreaDeleted but asks for no refresh, because the service
// has not carried out the deletion yet.
QCoro::Task<bool> keepDeletionQueued(ProviderContainer *container, ProviderAliveToken alive, QString id)
{
    if (alive)
        clearAreaFromLists(*container, id);
    co_return true;
}

} // namespace

// The entry shown until the refetch after a successful creation. It starts without projects, and
// its id must be the one sent in the request, since rollback removes the entry by that id.
AreaWithProjects newAreaTreeEntry(const QString &id, const CreateAreaRequest &request)
{
    AreaWithProjects entry;
    entry.id = id;
    entry.name = request.name;
    entry.color = request.color;
    entry.icon = request.icon;
    entry.sortOrder = kNewAreaSortOrder;
    entry.defaultTab = QStringLiteral("tasks");
    entry.isSystem = false;
    entry.version = 1;
    return entry;
}

// The same area as a full record, handed to the repository along with the request. Keep its
// defaults in step with newAreaTreeEntry, or the tree and the queued record will disagree. Both
// timestamps get the same instant.
Area newAreaQueuedRow(const QString &id, const CreateAreaRequest &request, const DateTime &now)
{
    Area row;
    row.id = id;
    row.name = request.name;
    row.color = request.color;
    row.icon = request.icon;
    row.sortOrder = kNewAreaSortOrder;
    row.defaultTab = QStringLiteral("tasks");
    row.isSystem = false;
    row.createdAt = now;
    row.updatedAt = now;
    row.version = 1;
    return row;
}

// Entries with other ids keep their pointers, and so does the order. When the id is not in the
// tree the result equals the input; nothing is appended.
AreaWithProjectsList withAreaReplaced(const AreaWithProjectsList &tree, const AreaWithProjects &entry)
{
    AreaWithProjectsList replaced = tree;
    for (auto &area : replaced) {
        if (area->id == entry.id)
            area = shared(entry);
    }
    return replaced;
}

AreaWithProjectsList removeAreaFromTree(const AreaWithProjectsList &tree, const QString &id,
                                        const std::optional<QString> &destinationId)
{
    // Looked up before the loop because the destination may stand ahead of the removed area, and
    // its projects are needed by then. When the id is unknown, the loop below keeps every entry as
    // it is.
    const std::optional<AreaWithProjects> removed = findArea(tree, id);
    AreaWithProjectsList kept;
    for (const auto &area : tree) {
        if (area->id == id)
            continue;
        if (!removed || !destinationId || area->id != *destinationId) {
            kept.push_back(area);
            continue;
        }
        AreaWithProjects destination = *area;
        // Moved projects go after the destination's own, in their old order. With A holding p1 and
        // p2 and B holding p3, deleting A into B leaves B with p3, p1, p2, where p1 and p2 now
        // carry B's id.
        for (const auto &node : removed->projects) {
            ProjectWithSubprojects moved = *node;
            moved.areaId = destination.id;
            destination.projects.push_back(shared(std::move(moved)));
        }
        kept.push_back(shared(std::move(destination)));
    }
    return kept;
}

// Refiles the projects of one area under another and renumbers them behind those already there.
// They keep their positions in the list; only areaId and sortOrder change. With the same id on
// both sides nothing moves, since the first branch below claims every match.
DecodedList<Project> moveAreaProjectsLocally(const DecodedList<Project> &projects, const QString &fromAreaId,
                                             const QString &toAreaId)
{
    // One past the highest sort order in the receiving area, and 0 when it has no projects. If
    // that area holds orders 0 and 4, next becomes 5, and incoming projects with orders 2 and 7
    // get 5 and 6.
    qint64 next = 0;
    std::vector<std::size_t> moving;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        if (projects[i]->areaId == toAreaId)
            next = std::max(next, projects[i]->sortOrder + 1);
        else if (projects[i]->areaId == fromAreaId)
            moving.push_back(i);
    }
    // Sorts the indexes, not the projects, so the copies can be written back to their own
    // positions. The stable sort keeps list order between projects with equal sort orders.
    std::ranges::stable_sort(moving, {}, [&](std::size_t i) { return projects[i]->sortOrder; });
    DecodedList<Project> moved = projects;
    for (const std::size_t i : moving) {
        Project copy = *projects[i];
        copy.areaId = toAreaId;
        copy.sortOrder = next++;
        moved[i] = shared(std::move(copy));
    }
    return moved;
}

// Applies only the fields the request sets, and leaves version and projects alone.
AreaWithProjects patchedAreaEntry(const AreaWithProjects &entry, const UpdateAreaRequest &request)
{
    AreaWithProjects patched = entry;
    if (request.name)
        patched.name = *request.name;
    // Three cases: an unset colour leaves the entry's colour, an empty string removes it, and any
    // other text replaces it. The icon works the same way, while name and defaultTab are taken as
    // given.
    if (request.color)
        patched.color = request.color->isEmpty() ? std::nullopt : request.color;
    if (request.icon)
        patched.icon = request.icon->isEmpty() ? std::nullopt : request.icon;
    if (request.defaultTab)
        patched.defaultTab = *request.defaultTab;
    return patched;
}

// The keys `request` changes, taken back from `before` into `current`; other changes stay.
static AreaWithProjects revertedAreaEntry(const AreaWithProjects &current, const AreaWithProjects &before,
                                          const UpdateAreaRequest &request)
{
    // Starts from the current entry, not from the old copy. If a rename from "Home" to "House"
    // fails after the area also gained a project, the name returns to "Home" and the project
    // remains.
    AreaWithProjects reverted = current;
    if (request.name)
        reverted.name = before.name;
    if (request.color)
        reverted.color = before.color;
    if (request.icon)
        reverted.icon = before.icon;
    if (request.defaultTab)
        reverted.defaultTab = before.defaultTab;
    return reverted;
}

// The tree entry following the service's copy of the area; its projects stay.
static AreaWithProjects adoptedAreaEntry(const AreaWithProjects &current, const Area &service)
{
    AreaWithProjects adopted = current;
    adopted.name = service.name;
    adopted.color = service.color;
    adopted.icon = service.icon;
    adopted.sortOrder = service.sortOrder;
    adopted.defaultTab = service.defaultTab;
    adopted.isSystem = service.isSystem;
    adopted.version = service.version;
    return adopted;
}

QString areaCreatedMessage(const QString &name)
{
    return QStringLiteral("Area \"") + name + QStringLiteral("\" created");
}

// The notifier holds no data; it exists for its methods and for the alive token they hand to their
// steps.
std::monostate AreaMutations::build(Ref &)
{
    return {};
}

QCoro::Task<MaybeArea> AreaMutations::create(CreateAreaRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(areaRepositoryProvider);
    // The id is chosen here, before anything is sent, so the request, the tree entry and the
    // queued record all name the same area and rollback can find the entry again.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.id = id;
    const AreaWithProjects entry = newAreaTreeEntry(id, request);
    const Area queuedRow = newAreaQueuedRow(id, request, DateTime::now(ref().scheduler().clock()));
    const auto alive = aliveToken();

    OptimisticCreateSteps<MaybeArea> steps;
    steps.apply = [container, alive, entry] {
        if (alive)
            treeOf(*container).appendArea(entry);
    };
    steps.send = [repository, request, queuedRow] { return sendCreate(repository, request, queuedRow); };
    // The service's area is not put in the tree: the quiet refetch brings it with its real place.
    steps.commit = [container, alive](MaybeArea) { return alive ? refetchTree(container) : noStep(); };
    steps.keepQueued = noArea;
    steps.rollback = [container, alive, id] {
        if (alive)
            treeOf(*container).removeArea(id);
    };
    return runOptimisticCreate<MaybeArea>(std::move(steps));
}

QCoro::Task<MaybeArea> AreaMutations::createArea(ShowAreaProjectEditor showEditor, OpenRoute openRoute)
{
    return runCreateArea(this, aliveToken(), std::move(showEditor), std::move(openRoute));
}

// Receives the notifier as `self` together with its token, because the editor can stay open for
// any length of time. After each wait the token is checked before `self` or the toasts are used
// again.
QCoro::Task<MaybeArea> AreaMutations::runCreateArea(AreaMutations *self, ProviderAliveToken alive,
                                                    ShowAreaProjectEditor showEditor, OpenRoute openRoute)
{
    // Read before anything is shown: the toasts must reach the window even if the caller is gone.
    ToastController *toasts = &self->ref().container().notifier(toastControllerProvider);
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::area;
    QCoro::Task<std::optional<AreaProjectEditorResult>> editing = showEditor(std::move(request));
    const std::optional<AreaProjectEditorResult> chosen = co_await std::move(editing);
    // Also the way out when the editor was cancelled: nothing has been put in the tree or sent at
    // this point.
    if (!chosen || !alive)
        co_return std::nullopt;

    CreateAreaRequest create;
    create.name = chosen->name;
    create.color = chosen->color;
    create.icon = chosen->icon;
    std::exception_ptr failure;
    MaybeArea created;
    // The exception is stored rather than shown in the handler, so that the alive check comes
    // first. Once the token has lapsed, success and failure both end without a toast.
    try {
        QCoro::Task<MaybeArea> creating = self->create(std::move(create));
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
    // Kept in the outbox: the entry shows in the tree; there is nothing to open yet.
    if (!created)
        co_return std::nullopt;
    ToastQueue::show(*toasts, areaCreatedToast(*created, openRoute));
    co_return created;
}

QCoro::Task<MaybeArea> AreaMutations::updateArea(QString id, UpdateAreaRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(areaRepositoryProvider);
    const auto alive = aliveToken();
    // An area outside the tree, or a tree that is not loaded, gives nothing to patch and nothing
    // to restore, so the request is sent without the optimistic steps.
    if (!findArea(currentTree(treeOf(*container)), id))
        return updateAreaDirectly(container, alive, repository, std::move(id), std::move(request));

    // The copy before the change, remembered by apply for revert.
    auto before = std::make_shared<std::optional<AreaWithProjects>>();
    OptimisticUpdateSteps<Area, Area> steps;
    // The key is built from the area's id, so updates of one area share it and updates of
    // different areas do not.
    steps.operationKey = QStringLiteral("areas/") + id;
    // The old copy is taken when the change is applied, not when updateArea is called, so it
    // matches the entry the patch is built on. It stays empty if the area has left the tree by
    // then, and rollback then does nothing.
    steps.apply = [container, alive, id, request, before] {
        if (!alive)
            return;
        auto &tree = treeOf(*container);
        const auto areas = currentTree(tree);
        *before = findArea(areas, id);
        if (*before)
            tree.setAll(withAreaReplaced(areas, patchedAreaEntry(**before, request)));
    };
    steps.send = [repository, id, request] { return repository->updateArea(id, request); };
    // The service's area is not merged: the quiet refetch brings it.
    steps.commit = [container, alive](Area) { return alive ? refetchTree(container) : noStep(); };
    steps.keepQueued = noAreaYet;
    // Refetch and adopt belong together: the first reads the service's copy of the area, the
    // second writes its fields, version included, over the entry if that is still in the tree.
    steps.refetch = [repository, id] { return repository->getArea(id); };
    steps.adopt = [container, alive, id](Area service) {
        if (alive) {
            auto &tree = treeOf(*container);
            const auto areas = currentTree(tree);
            if (const auto current = findArea(areas, id))
                tree.setAll(withAreaReplaced(areas, adoptedAreaEntry(*current, service)));
        }
        return noStep();
    };
    // Reads the tree afresh and takes back only the fields this request changed, so changes made
    // since apply survive. An entry removed in the meantime is not brought back.
    steps.rollback = [container, alive, id, request, before] {
        if (!alive || !*before)
            return;
        auto &tree = treeOf(*container);
        const auto areas = currentTree(tree);
        if (const auto current = findArea(areas, id))
            tree.setAll(withAreaReplaced(areas, revertedAreaEntry(*current, **before, request)));
    };
    // Answers none while the token holds and false once it has lapsed. The explicit optional gives
    // both branches one type.
    steps.shouldSend = [alive] { return alive ? std::nullopt : std::optional<bool>(false); };
    return runOptimisticUpdate<Area, Area>(std::move(steps));
}

// Changes nothing locally before the service answers, so there is nothing to undo: an exception
// goes straight to the caller and the refetch is skipped. The container is touched only if the
// token still holds after the wait.
QCoro::Task<MaybeArea> AreaMutations::updateAreaDirectly(ProviderContainer *container,
                                                         ProviderAliveToken alive,
                                                         std::shared_ptr<AreaRepository> repository,
                                                         QString id, UpdateAreaRequest request)
{
    MaybeArea updated = co_await repository->updateArea(std::move(id), std::move(request));
    if (alive)
        co_await refetchTree(container);
    co_return updated;
}

QCoro::Task<> AreaMutations::deleteArea(QString id, std::optional<QString> destinationId)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(areaRepositoryProvider);
    const auto alive = aliveToken();
    const auto &treeState = treeOf(*container).state();
    // Both snapshots are taken before the runner gets the steps, so they show the state without
    // the deletion. An unset snapshot means "was not loaded", which rollback must not confuse with
    // a loaded empty list.
    const std::optional<AreaWithProjectsList> treeBefore =
        treeState.hasValue() ? std::optional(treeState.value()) : std::nullopt;
    const ProjectsNotifier *projects = loadedProjects(*container);
    const std::optional<DecodedList<Project>> projectsBefore =
        projects ? std::optional(projects->state().value()) : std::nullopt;

    // The creation steps serve for a deletion too; the bool only says that it went through, and
    // finishDelete drops it.
    OptimisticCreateSteps<bool> steps;
    steps.apply = [container, alive, id, destinationId] {
        if (!alive)
            return;
        // A tree still loading is left alone: its first list comes from the service after the delete.
        if (auto &tree = treeOf(*container); tree.state().hasValue())
            tree.removeArea(id, destinationId);
        // Without a destination the project list is left as it is. The notifier is looked up again
        // here because the list may have been mounted or dropped since the snapshot.
        if (ProjectsNotifier *list = loadedProjects(*container); list && destinationId)
            list->setAll(moveAreaProjectsLocally(list->state().value(), id, *destinationId));
    };
    steps.send = [repository, id, destinationId] { return sendDelete(repository, id, destinationId); };
    steps.commit = [container, alive, id, destinationId](bool) {
        return afterAreaDeleted(container, alive, id, destinationId);
    };
    steps.keepQueued = [container, alive, id] { return keepDeletionQueued(container, alive, id); };
    steps.rollback = [container, alive, treeBefore, projectsBefore] {
        if (!alive)
            return;
        if (treeBefore)
            treeOf(*container).setAll(*treeBefore);
        if (ProjectsNotifier *list = loadedProjects(*container); list && projectsBefore)
            list->setAll(*projectsBefore);
        // The project list's follower may have touched the tree: the tree as it was wins.
        if (treeBefore)
            treeOf(*container).setAll(*treeBefore);
    };
    return finishDelete(runOptimisticCreate<bool>(std::move(steps)));
}

QCoro::Task<> AreaMutations::reorderAreas(QStringList areaIds)
{
    ProviderContainer *container = &ref().container();
    const auto alive = aliveToken();
    auto repository = container->read(areaRepositoryProvider);
    ReorderSteps<std::shared_ptr<const AreaWithProjects>> steps;
    // A tree that is not loaded gives an empty list here, while the ids are still sent to the
    // service as passed in.
    steps.items = currentTree(treeOf(*container));
    steps.idOf = [](const auto &area) { return area->id; };
    steps.orderedIds = areaIds;
    steps.setItems = [container, alive](AreaWithProjectsList areas) {
        if (alive)
            treeOf(*container).setAll(std::move(areas));
    };
    steps.send = [repository, areaIds] { return repository->reorderAreas(areaIds); };
    steps.silentRefresh = [container, alive]() -> QCoro::Task<bool> {
        return alive ? treeOf(*container).silentRefresh() : refreshSkipped();
    };
    steps.lanes = container->read(reorderLanesProvider);
    // A fixed name, so reorders of areas all share one lane, unlike updates, whose key differs per
    // area.
    steps.lane = QStringLiteral("areas");
    return optimisticReorder(std::move(steps));
}

// Turns the runner's Task<bool> into the plain task deleteArea promises. Awaiting it rethrows a
// failure, so callers still see the exception.
QCoro::Task<> AreaMutations::finishDelete(QCoro::Task<bool> deleting)
{
    co_await std::move(deleting);
}

const NotifierProvider<AreaMutations> areaMutationsProvider(QStringLiteral("areaMutationsProvider"),
                                                            KeepAlive::yes);

QCoro::Task<MaybeArea> createAreaFlow(ProviderContainer &container, ShowAreaProjectEditor showEditor,
                                      OpenRoute openRoute)
{
    return container.notifier(areaMutationsProvider).createArea(std::move(showEditor), std::move(openRoute));
}

} // namespace quellory
