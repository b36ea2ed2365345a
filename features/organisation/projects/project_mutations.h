#pragma once

// Creating projects: the new project shows in the project list and under its area in the tree at once,
// is sent to the service, waits in the outbox while offline, and leaves again when the service refuses
// it. The "New project" flow wraps it with the editor and its toast.

#include "core/model/organisation.h"
#include "core/time/date_time.h"
#include "features/organisation/areas/area_mutations.h"
#include "features/organisation/editor/area_project_editor.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <variant>

namespace quellory {

inline constexpr qint64 kNewProjectSortOrder = 999;

// The local copy of a new project, which is also the row the outbox shows while the create waits.
Project newProjectCopy(const QString &id, const CreateProjectRequest &request, const DateTime &now);

// "Project \"<name>\" added to <area name>".
QString projectAddedMessage(const QString &name, const QString &areaName);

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

private:
    static QCoro::Task<std::optional<Project>>
    runCreateProject(ProjectMutations *self, ProviderAliveToken alive, ShowAreaProjectEditor showEditor,
                     std::function<void()> haptic, OpenRoute openRoute, QString areaId, QString areaName);
};

// Not disposed while the container lives.
extern const NotifierProvider<ProjectMutations> projectMutationsProvider;

} // namespace quellory
