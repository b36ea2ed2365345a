#include "features/organisation/projects/project_mutations.h"
#include "platform/router/route_location.h"

#include "core/api/api_request.h"
#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/organisation/areas/area_tree.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

namespace quellory {

namespace {

const QString kProjectsPath = QStringLiteral("/projects");
const QString kProjectKind = QStringLiteral("project");
const QString kCreateProjectLabel = QStringLiteral("ProjectRepository.createProject");

QCoro::Task<Project> postProject(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                 CreateProjectRequest request, Project queuedRow)
{
    RequestOptions options = offlineQueueRequestOptions(false, toJson(queuedRow));
    options.method = HttpMethod::post;
    options.path = kProjectsPath;
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    Project created = decodeApiObject(
        answer, [](const Json &row) { return fromJson<Project>(row); }, kCreateProjectLabel);
    if (cache)
        cache->putOne(kProjectKind, created.id, answer);
    co_return created;
}

// The project list when it is mounted with a value; a create never starts a load.
ProjectsNotifier *loadedProjects(ProviderContainer &container)
{
    if (!container.exists(projectsProvider))
        return nullptr;
    auto &projects = container.notifier(projectsProvider);
    return projects.state().hasValue() ? &projects : nullptr;
}

void appendProject(ProviderContainer &container, const Project &project)
{
    if (ProjectsNotifier *list = loadedProjects(container)) {
        auto projects = list->state().value();
        projects.push_back(std::make_shared<const Project>(project));
        list->replaceList(std::move(projects));
    }
}

void removeProject(ProviderContainer &container, const QString &id)
{
    if (ProjectsNotifier *list = loadedProjects(container)) {
        auto projects = list->state().value();
        std::erase_if(projects, [&](const auto &project) { return project->id == id; });
        list->replaceList(std::move(projects));
    }
}

ProjectWithSubprojects treeNodeOf(const Project &project)
{
    ProjectWithSubprojects node;
    node.id = project.id;
    node.name = project.name;
    node.color = project.color;
    node.areaId = project.areaId;
    node.sortOrder = project.sortOrder;
    node.defaultTab = project.defaultTab;
    return node;
}

// A new top-level project shows under its area at once; the tree's refetch places it for good.
void changeAreaNodes(ProviderContainer &container, const Project &project, bool add)
{
    if (!project.areaId || project.parentProjectId)
        return;
    auto &tree = container.notifier(areasWithProjectsNotifierProvider);
    if (!tree.state().hasValue())
        return;
    auto areas = tree.state().value();
    for (auto &area : areas) {
        if (area->id != *project.areaId)
            continue;
        AreaWithProjects changed = *area;
        if (add)
            changed.projects.push_back(std::make_shared<const ProjectWithSubprojects>(treeNodeOf(project)));
        else
            changed.projects.removeIf([&](const auto &node) { return node->id == project.id; });
        area = std::make_shared<const AreaWithProjects>(std::move(changed));
    }
    tree.setAll(std::move(areas));
}

QCoro::Task<> refetchTree(ProviderContainer *container)
{
    QCoro::Task<bool> refreshing = container->notifier(areasWithProjectsNotifierProvider).silentRefresh();
    co_await std::move(refreshing);
}

QCoro::Task<> noStep()
{
    co_return;
}

QCoro::Task<Project> answerCopy(Project copy)
{
    co_return copy;
}

// The project's page; the same route the sidebar's project rows open.
QString projectPagePath(const QString &id)
{
    return itemRoutePath(u"/projects", id);
}

Toast projectAddedToast(const Project &project, const QString &areaName, const OpenRoute &openRoute)
{
    Toast toast;
    toast.message = projectAddedMessage(project.name, areaName);
    toast.tone = ToastTone::success;
    if (openRoute) {
        const QString route = projectPagePath(project.id);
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

} // namespace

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

QString projectAddedMessage(const QString &name, const QString &areaName)
{
    return QStringLiteral("Project \"") + name + QStringLiteral("\" added to ") + areaName;
}

std::monostate ProjectMutations::build(Ref &)
{
    return {};
}

QCoro::Task<Project> ProjectMutations::create(CreateProjectRequest request)
{
    ProviderContainer *container = &ref().container();
    auto client = container->read(apiClientProvider);
    QPointer<EntityCache> cache = container->read(collectionReadContextProvider).cache;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.id = id;
    const Project local = newProjectCopy(id, request, DateTime::now(ref().scheduler().clock()));
    const auto alive = aliveToken();

    OptimisticCreateSteps<Project> steps;
    steps.apply = [container, alive, local] {
        if (!alive)
            return;
        appendProject(*container, local);
        changeAreaNodes(*container, local, true);
    };
    steps.send = [client, cache, request, local] { return postProject(client, cache, request, local); };
    steps.commit = [container, alive, id](Project created) {
        if (!alive)
            return noStep();
        removeProject(*container, id);
        appendProject(*container, created);
        return refetchTree(container);
    };
    steps.keepQueued = [local] { return answerCopy(local); };
    steps.rollback = [container, alive, local] {
        if (!alive)
            return;
        removeProject(*container, local.id);
        changeAreaNodes(*container, local, false);
    };
    return runOptimisticCreate<Project>(std::move(steps));
}

QCoro::Task<std::optional<Project>> ProjectMutations::createProject(ShowAreaProjectEditor showEditor,
                                                                    std::function<void()> haptic,
                                                                    OpenRoute openRoute, QString areaId,
                                                                    QString areaName)
{
    return runCreateProject(this, aliveToken(), std::move(showEditor), std::move(haptic),
                            std::move(openRoute), std::move(areaId), std::move(areaName));
}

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

const NotifierProvider<ProjectMutations> projectMutationsProvider(QStringLiteral("projectMutationsProvider"),
                                                                  KeepAlive::yes);

} // namespace quellory
