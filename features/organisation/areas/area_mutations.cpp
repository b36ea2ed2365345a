#include "features/organisation/areas/area_mutations.h"

#include "core/sync/outbox/optimistic_runners.h"
#include "features/organisation/areas/area_tree.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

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

AreasWithProjectsNotifier::List currentTree(AreasWithProjectsNotifier &tree)
{
    const auto &state = tree.state();
    return state.hasValue() ? state.value() : AreasWithProjectsNotifier::List{};
}

// The new area goes to the end of the tree list.
void appendArea(AreasWithProjectsNotifier &tree, const AreaWithProjects &entry)
{
    auto areas = currentTree(tree);
    areas.push_back(std::make_shared<const AreaWithProjects>(entry));
    tree.setAll(std::move(areas));
}

void removeArea(AreasWithProjectsNotifier &tree, const QString &id)
{
    auto areas = currentTree(tree);
    const auto removed = std::ranges::remove_if(areas, [&](const auto &area) { return area->id == id; });
    if (removed.empty())
        return;
    areas.erase(removed.begin(), removed.end());
    tree.setAll(std::move(areas));
}

QCoro::Task<MaybeArea> sendCreate(std::shared_ptr<AreaRepository> repository, CreateAreaRequest request,
                                  Area queuedRow)
{
    Area created = co_await repository->createArea(std::move(request), std::move(queuedRow));
    MaybeArea answer = std::move(created);
    co_return answer;
}

QCoro::Task<MaybeArea> noArea()
{
    co_return std::nullopt;
}

QCoro::Task<> noStep()
{
    co_return;
}

QCoro::Task<> refetchTree(ProviderContainer *container)
{
    QCoro::Task<bool> refreshing = treeOf(*container).silentRefresh();
    co_await std::move(refreshing);
}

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

} // namespace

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

QString areaCreatedMessage(const QString &name)
{
    return QStringLiteral("Area \"") + name + QStringLiteral("\" created");
}

QString areaRoutePath(const QString &id)
{
    return QStringLiteral("/areas/") + id;
}

std::monostate AreaMutations::build(Ref &)
{
    return {};
}

QCoro::Task<MaybeArea> AreaMutations::create(CreateAreaRequest request)
{
    ProviderContainer *container = &ref().container();
    auto repository = container->read(areaRepositoryProvider);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.id = id;
    const AreaWithProjects entry = newAreaTreeEntry(id, request);
    const Area queuedRow = newAreaQueuedRow(id, request, DateTime::now(ref().scheduler().clock()));
    const auto alive = aliveToken();

    OptimisticCreateSteps<MaybeArea> steps;
    steps.apply = [container, alive, entry] {
        if (alive)
            appendArea(treeOf(*container), entry);
    };
    steps.send = [repository, request, queuedRow] { return sendCreate(repository, request, queuedRow); };
    // The service's area is not put in the tree: the quiet refetch brings it with its real place.
    steps.commit = [container, alive](MaybeArea) { return alive ? refetchTree(container) : noStep(); };
    steps.keepQueued = noArea;
    steps.rollback = [container, alive, id] {
        if (alive)
            removeArea(treeOf(*container), id);
    };
    return runOptimisticCreate<MaybeArea>(std::move(steps));
}

QCoro::Task<MaybeArea> AreaMutations::createArea(ShowAreaProjectEditor showEditor, OpenRoute openRoute)
{
    return runCreateArea(this, aliveToken(), std::move(showEditor), std::move(openRoute));
}

QCoro::Task<MaybeArea> AreaMutations::runCreateArea(AreaMutations *self, ProviderAliveToken alive,
                                                    ShowAreaProjectEditor showEditor, OpenRoute openRoute)
{
    // Read before anything is shown: the toasts must reach the window even if the caller is gone.
    ToastController *toasts = &self->ref().container().notifier(toastControllerProvider);
    AreaProjectEditorRequest request;
    request.kind = ContainerKind::area;
    QCoro::Task<std::optional<AreaProjectEditorResult>> editing = showEditor(std::move(request));
    const std::optional<AreaProjectEditorResult> chosen = co_await std::move(editing);
    if (!chosen || !alive)
        co_return std::nullopt;

    CreateAreaRequest create;
    create.name = chosen->name;
    create.color = chosen->color;
    create.icon = chosen->icon;
    std::exception_ptr failure;
    MaybeArea created;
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

const NotifierProvider<AreaMutations> areaMutationsProvider(QStringLiteral("areaMutationsProvider"),
                                                            KeepAlive::yes);

QCoro::Task<MaybeArea> createAreaFlow(ProviderContainer &container, ShowAreaProjectEditor showEditor,
                                      OpenRoute openRoute)
{
    return container.notifier(areaMutationsProvider).createArea(std::move(showEditor), std::move(openRoute));
}

} // namespace quellory
