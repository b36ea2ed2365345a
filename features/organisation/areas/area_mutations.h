#pragma once

// Creating areas: the new area shows in the tree at once, is sent to the service, waits in the outbox
// while offline, and leaves the tree again when the service refuses it. The "New area" flow wraps it
// with the editor and its toasts.

#include "core/model/organisation.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/time/date_time.h"
#include "features/organisation/editor/area_project_editor.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/providers/providers.h"
#include "core/items/organisation/organisation_data.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quellory {

class AreaRepository;
class EntityCache;
class HttpClient;
class ProviderContainer;

inline constexpr qint64 kNewAreaSortOrder = 999;

// The tree entry a new area shows as until the tree is fetched again.
AreaWithProjects newAreaTreeEntry(const QString &id, const CreateAreaRequest &request);
// The row the outbox shows for the area while its create waits there.
Area newAreaQueuedRow(const QString &id, const CreateAreaRequest &request, const DateTime &now);

// "Area \"<name>\" created".
QString areaCreatedMessage(const QString &name);

// The project list with every project of `fromAreaId` (top-level, sub-projects and archived alike)
// filed under `toAreaId`, in their old order, at sort orders after the destination's highest. The
// list's order stays.
DecodedList<Project> moveAreaProjectsLocally(const DecodedList<Project> &projects, const QString &fromAreaId,
                                             const QString &toAreaId);
// The entry with the request's name, colour, icon and default tab where given; an empty colour clears.
AreaWithProjects patchedAreaEntry(const AreaWithProjects &entry, const UpdateAreaRequest &request);

// Opens a route of the window ("View" of a toast).
using OpenRoute = std::function<void(QString)>;

class AreaMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // The optimistic create. Answers the service's area; none when the create was kept in the outbox
    // (the local entry stays). Any other failure removes the entry and reaches the caller.
    QCoro::Task<std::optional<Area>> create(CreateAreaRequest request);

    // "New area": the editor, the create, then a toast naming the area whose "View" opens it.
    // Answers none when the editor was cancelled, the create was kept offline, or it failed (shown
    // as an error toast).
    QCoro::Task<std::optional<Area>> createArea(ShowAreaProjectEditor showEditor, OpenRoute openRoute);

    // The edit of an area's name, colour, icon or default tab: shown in the tree at once, sent as PUT
    // "/areas/<id>", followed by a quiet refetch of the tree. Answers the service's area; none when the
    // change was kept in the outbox. A refused change puts back exactly the keys it changed and reaches
    // the caller; on a version conflict the service's copy is adopted. An area the tree does not hold
    // is sent directly.
    QCoro::Task<std::optional<Area>> updateArea(QString id, UpdateAreaRequest request);

    // Removes the area from the tree at once (its projects join `destinationId` in the tree and the
    // loaded project list) and sends DELETE "/areas/<id>" with "move_projects_to" when a destination is
    // given. Afterwards tasks and notes in memory lose the area, and with a destination the project list
    // and the tree are refetched quietly. Kept in the outbox: the local change stays. Any other failure
    // puts the tree and the project list back and reaches the caller.
    QCoro::Task<> deleteArea(QString id, std::optional<QString> destinationId);

    // The areas in the new order at once (unnamed ones after the named, in their order; unknown ids
    // skipped), sent as POST "/areas/reorder" after any earlier area reorder has been answered. Sort
    // orders stay until the quiet refetch after success brings the service's. Kept in the outbox: the
    // order stays; any other failure puts the previous list back and reaches the caller.
    QCoro::Task<> reorderAreas(QStringList areaIds);

private:
    static QCoro::Task<std::optional<Area>> updateAreaDirectly(ProviderContainer *container,
                                                               ProviderAliveToken alive,
                                                               std::shared_ptr<AreaRepository> repository,
                                                               QString id, UpdateAreaRequest request);
    static QCoro::Task<> finishDelete(QCoro::Task<bool> deleting);
    static QCoro::Task<std::optional<Area>> runCreateArea(AreaMutations *self, ProviderAliveToken alive,
                                                          ShowAreaProjectEditor showEditor,
                                                          OpenRoute openRoute);
};

// Not disposed while the container lives.
extern const NotifierProvider<AreaMutations> areaMutationsProvider;

// The sidebar's "Add area": runs AreaMutations.createArea of the container's areaMutationsProvider.
// `showEditor` opens the area editor (for example over the window's OverlayHost); `openRoute` is what
// the toast's "View" calls with "/areas/<id>".
QCoro::Task<std::optional<Area>> createAreaFlow(ProviderContainer &container,
                                                ShowAreaProjectEditor showEditor, OpenRoute openRoute = {});

} // namespace quellory
