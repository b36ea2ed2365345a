/*
 * Turns project reads, edits, creates, deletions and reorderings into service requests and carries
 * the results into the entity cache. Each repository method passes copies of the client and the
 * cache handle to a free coroutine, so a running request does not depend on the repository object.
 * Where a project is answered, it is decoded first and stored afterwards, so a failed request or
 * an unreadable answer leaves the cached rows as they were. Reordering touches no cached row.
 */
#include "features/organisation/public/project_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/organisation/organisation_requests.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

const QString kProjectsPath = QStringLiteral("/projects");
// Storing and removing must use the same kind, or a deleted project's row would stay in the cache.
const QString kProjectKind = QStringLiteral("project");
const QString kCreateLabel = QStringLiteral("ProjectRepository.createProject");
const QString kUpdateLabel = QStringLiteral("ProjectRepository.updateProject");

RequestOptions projectRequest(HttpMethod method, const QString &id)
{
    return itemRequest(method, kProjectsPath, id);
}

// Keeps the service's JSON itself, not a re-encoded Project, under the id read from the answer.
void store(const QPointer<EntityCache> &cache, const Project &project, const Json &answer)
{
    // The handle turns null if the cache is destroyed while the request is awaited; the caller
    // still gets its project.
    if (cache)
        cache->putOne(kProjectKind, project.id, answer);
}

// Parameters are taken by value so that the coroutine owns them across the await; references could
// dangle once the caller returns.
QCoro::Task<Project> getOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    const Response response = co_await sendApiRequest(std::move(client), projectRequest(HttpMethod::get, id));
    const Json answer = response.json();
    Project project = fromJson<Project>(answer);
    store(cache, project, answer);
    co_return project;
}

QCoro::Task<Project> putOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id,
                            UpdateProjectRequest request, bool neverQueue)
{
    RequestOptions options = neverQueue ? offlineQueueRequestOptions(true, std::nullopt) : RequestOptions();
    const RequestOptions target = projectRequest(HttpMethod::put, id);
    // Only method and path are copied over, because replacing the whole object would discard the
    // queue setting made above.
    options.method = target.method;
    options.path = target.path;
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    Project project = decodeApiObject(
        answer, [](const Json &row) { return fromJson<Project>(row); }, kUpdateLabel);
    store(cache, project, answer);
    co_return project;
}

QCoro::Task<> postReorder(std::shared_ptr<HttpClient> client, std::optional<QString> areaId,
                          std::optional<QString> parentProjectId, QStringList projectIds)
{
    Json body = Json::object();
    // An absent id leaves its key out instead of sending null: with area "a1" and no parent, the
    // body holds just "area_id" and "project_ids".
    if (areaId)
        body["area_id"] = areaId->toStdString();
    if (parentProjectId)
        body["parent_project_id"] = parentProjectId->toStdString();
    body["project_ids"] = idArray(projectIds);
    RequestOptions options;
    options.method = HttpMethod::post;
    options.path = kProjectsPath + QStringLiteral("/reorder");
    options.body = JsonBody{std::move(body)};
    co_await sendApiRequest(std::move(client), std::move(options));
}

QCoro::Task<Project> postOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                             CreateProjectRequest request, Project queuedRow)
{
    // The queued row travels in the options, apart from the body, which holds only the request.
    // This call supplies the options object, so it comes before the fields set on it.
    RequestOptions options = offlineQueueRequestOptions(false, toJson(queuedRow));
    options.method = HttpMethod::post;
    options.path = kProjectsPath;
    options.body = JsonBody{toJson(request)};
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    const Json answer = response.json();
    Project created = decodeApiObject(
        answer, [](const Json &row) { return fromJson<Project>(row); }, kCreateLabel);
    store(cache, created, answer);
    co_return created;
}

QCoro::Task<> deleteOne(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache, QString id)
{
    // The id is not moved here, since it is needed again after the await. A failed deletion throws
    // before the row is removed.
    co_await sendApiRequest(std::move(client), projectRequest(HttpMethod::del, id));
    if (cache)
        cache->removeRow(kProjectKind, id);
}

} // namespace

ProjectRepository::ProjectRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache)
    : m_client(std::move(client)), m_cache(std::move(cache))
{
}

QCoro::Task<Project> ProjectRepository::getProject(QString id) const
{
    // QCoro tasks start eagerly, so the request begins at this call, even before the task is
    // awaited.
    return getOne(m_client, m_cache, std::move(id));
}

QCoro::Task<Project> ProjectRepository::updateProject(QString id, UpdateProjectRequest request,
                                                      bool neverQueue) const
{
    return putOne(m_client, m_cache, std::move(id), std::move(request), neverQueue);
}

QCoro::Task<> ProjectRepository::reorderProjects(std::optional<QString> areaId,
                                                 std::optional<QString> parentProjectId,
                                                 QStringList projectIds) const
{
    return postReorder(m_client, std::move(areaId), std::move(parentProjectId), std::move(projectIds));
}

QCoro::Task<Project> ProjectRepository::createProject(CreateProjectRequest request, Project queuedRow) const
{
    return postOne(m_client, m_cache, std::move(request), std::move(queuedRow));
}

QCoro::Task<> ProjectRepository::deleteProject(QString id) const
{
    return deleteOne(m_client, m_cache, std::move(id));
}

const Provider<std::shared_ptr<ProjectRepository>>
    projectRepositoryProvider(QStringLiteral("projectRepositoryProvider"), [](Ref &ref) {
        // Watching both providers builds a new repository when either changes; requests already
        // running keep the client and cache handle they were given.
        return std::make_shared<ProjectRepository>(ref.watch(apiClientProvider),
                                                   ref.watch(collectionReadContextProvider).cache);
    });

} // namespace quellory
