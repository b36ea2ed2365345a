#pragma once

// The service's projects, and the only writer of their rows in the store. Transport failures become
// ApiError; writes to "/projects" wait in the outbox while offline and fail with "OFFLINE_QUEUED".

#include "core/model/organisation.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace quellory {

class EntityCache;
class HttpClient;

class ProjectRepository {
public:
    explicit ProjectRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache = nullptr);

    // GET "/projects/<id>", read strictly and stored under "project".
    QCoro::Task<Project> getProject(QString id) const;
    // PUT "/projects/<id>" with the request as it stands (callers fill the expected version). With
    // `neverQueue` the write is never kept in the outbox. Stored under "project"; an answer that does not
    // read fails with the unreadable ApiError labelled "ProjectRepository.updateProject".
    QCoro::Task<Project> updateProject(QString id, UpdateProjectRequest request, bool neverQueue = false) const;
    // POST "/projects/reorder" with {"area_id"?, "parent_project_id"?, "project_ids": [...]}; the two
    // container keys only when given. Nothing is stored.
    QCoro::Task<> reorderProjects(std::optional<QString> areaId, std::optional<QString> parentProjectId,
                                  QStringList projectIds) const;
    // POST "/projects"; `queuedRow` is what the outbox shows while the create waits. Stored under
    // "project"; an unreadable answer fails labelled "ProjectRepository.createProject".
    QCoro::Task<Project> createProject(CreateProjectRequest request, Project queuedRow) const;
    // DELETE "/projects/<id>", then the stored row goes.
    QCoro::Task<> deleteProject(QString id) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
};

// Over apiClientProvider and the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<ProjectRepository>> projectRepositoryProvider;

} // namespace quellory
