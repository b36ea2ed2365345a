#pragma once

// Creating projects: the new project shows in the project list and under its area in the tree at once,
// is sent to the service, waits in the outbox while offline, and leaves again when the service refuses
// it. The "New project" flow wraps it with the editor and its toast.

#include "core/model/organisation.h"
#include "core/time/date_time.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/editor/area_project_editor.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace quellory {

inline constexpr qint64 kNewProjectSortOrder = 999;

// The local copy of a new project, which is also the row the outbox shows while the create waits.
Project newProjectCopy(const QString &id, const CreateProjectRequest &request, const DateTime &now);

// "Project \"<name>\" added to <area name>".
QString projectAddedMessage(const QString &name, const QString &areaName);

// What goes with a deleted project, counted over it and its direct sub-projects.
struct ProjectDeletionCounts {
    int subprojects = 0;
    int sections = 0;
    int tasks = 0;
    int notes = 0;
};
// The confirmation's title ("Delete project?") and message, naming what goes with the project.
DeleteConfirmCopy deleteProjectDialogText(const ProjectDeletionCounts &counts);

// A request body as a local patch: without "expected_version"; a boolean "completed" or "archived"
// becomes "completed_at" or "archived_at" (now in UTC when true, null when false).
Json areaPatchBody(Json body, const DateTime &now);
// The project with those keys of `patch` that its written form has; other keys are ignored.
Project mergeProjectPatch(const Project &project, const Json &patch);
// For each key of `patch`, the value `before` had (null where it had none).
Json patchKeysOf(const Project &before, const Json &patch);

class ProjectMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // The optimistic create: POST "/projects" with the client's id. Answers the service's project, or
    // the local copy when the create was kept in the outbox. Any other failure removes the copy and
    // reaches the caller.
    QCoro::Task<Project> create(CreateProjectRequest request);

    // "New project" in an area: the editor (its colour the one the area's projects use least), the
    // create, then a toast whose "View" opens the project. Answers none when cancelled or failed (shown
    // as a failure toast). `haptic` and `openRoute` may be empty.
    QCoro::Task<std::optional<Project>> createProject(ShowAreaProjectEditor showEditor,
                                                      std::function<void()> haptic, OpenRoute openRoute,
                                                      QString areaId, QString areaName);

    // A view-mode or default-tab change: shown at once, sent as PUT "/projects/<id>" with the stored
    // version (else the shown copy's), one after another per project. A refused change puts back only
    // the keys it changed; a conflict shows the service's copy. A project not in the list goes through
    // updateProject.
    QCoro::Task<> patchProject(QString id, UpdateProjectRequest request);
    // An edit, archive (`archived` true) or restore (false): the local copy shows at once and is sent;
    // answers the service's project, or the local copy when the change waits in the outbox. A refused
    // change puts the project back; a conflict shows the service's copy.
    QCoro::Task<Project> updateProject(QString id, UpdateProjectRequest request);
    // The project leaves the list (and so the tree) at once; DELETE "/projects/<id>". A refused delete
    // appends it again; kept in the outbox, it stays gone.
    QCoro::Task<> deleteProject(QString id);
    // The projects of one container (an area's top-level projects, or a parent's sub-projects) take
    // their positions in `orderedIds` as sort orders at once; POST "/projects/reorder" follows, after
    // any earlier reorder of the same container has been answered. After success the list and the tree
    // are refetched quietly; a refused reorder puts back the list and the container's order in the tree.
    QCoro::Task<> reorderProjects(QStringList orderedIds, std::optional<QString> areaId,
                                  std::optional<QString> parentProjectId);

private:
    static QCoro::Task<> finishPatch(QCoro::Task<std::optional<Project>> running);
    static QCoro::Task<> finishPatchFallback(QCoro::Task<Project> running);
    static QCoro::Task<> finishDelete(QCoro::Task<bool> running);
    static QCoro::Task<Project> runUpdateProject(ProjectMutations *self, ProviderAliveToken alive, QString id,
                                                 UpdateProjectRequest request);
    static QCoro::Task<std::optional<Project>>
    runCreateProject(ProjectMutations *self, ProviderAliveToken alive, ShowAreaProjectEditor showEditor,
                     std::function<void()> haptic, OpenRoute openRoute, QString areaId, QString areaName);
};

// Not disposed while the container lives.
extern const NotifierProvider<ProjectMutations> projectMutationsProvider;

} // namespace quellory
