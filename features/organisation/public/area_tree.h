#pragma once

// The sidebar's area tree: areas with their top-level projects and those projects' sub-projects, read
// cache-first from the "area_with_projects" collection and kept fresh by revalidation, reloads and
// silent refreshes.

#include "core/model/organisation.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "core/store/collections/local_edit_log.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"
#include "core/items/organisation/organisation_data.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class EntityCache;
class ProviderContainer;
class HttpClient;

// Reads an area-tree row, dropping the projects and sub-projects that do not read instead of failing
// the whole area. Throws like the strict reader when the area itself is malformed.
AreaWithProjects areaWithProjectsFromJsonLenient(const Json &row);

// The tree with `entry` in place of the area with the same id.
AreaWithProjectsList withAreaReplaced(const AreaWithProjectsList &tree, const AreaWithProjects &entry);
// The tree without the area `id`; with a destination, the area's project nodes join the destination's
// after its own, filed under the destination.
AreaWithProjectsList removeAreaFromTree(const AreaWithProjectsList &tree, const QString &id,
                                        const std::optional<QString> &destinationId);

// The "version" of the first stored row of `id` among `kinds` (in that order), truncated to an integer;
// none when no kind holds a row or the first one found has no number there.
QCoro::Task<std::optional<qint64>> storedVersionOf(QPointer<EntityCache> cache, QString id, QStringList kinds);

// The service's areas, and the only writer of their rows in the store. Transport failures become
// ApiError; writes to "/areas" wait in the outbox while offline and fail with "OFFLINE_QUEUED".
class AreaRepository {
public:
    // Areas the service answers are stored in `cache` when one is given.
    explicit AreaRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache = nullptr);

    // GET "/areas": the list under "areas", or the answer itself when it is a list.
    QCoro::Task<std::vector<Json>> fetchAreas() const;
    // GET "/areas/<id>", stored under "area". An answer that does not read fails with the unreadable
    // ApiError labelled "AreaRepository.getArea".
    QCoro::Task<Area> getArea(QString id) const;
    // PUT "/areas/<id>". Without an expected version the stored "area" row's, else the stored tree row's,
    // is sent; neither: none. The answer is read strictly and stored under "area"; the tree row is the
    // caller's to refresh.
    QCoro::Task<Area> updateArea(QString id, UpdateAreaRequest request) const;
    // DELETE "/areas/<id>", with "move_projects_to" when a receiving area is given; then the stored
    // "area" row goes.
    QCoro::Task<> deleteArea(QString id, std::optional<QString> moveProjectsTo) const;
    // POST "/areas/reorder" with {"area_ids": [...]}; nothing is stored.
    QCoro::Task<> reorderAreas(QStringList areaIds) const;
    // POST "/areas" with the request; `queuedRow` is the row the outbox shows while the create waits
    // there. The answer is stored under the kind "area". An answer that does not read fails with the
    // unreadable ApiError labelled "AreaRepository.createArea".
    QCoro::Task<Area> createArea(CreateAreaRequest request, Area queuedRow) const;
    // POST "/areas/journal": the journal's system area, made by the service when missing; never kept
    // in the outbox. Stored under "area"; an answer that does not read fails with the unreadable
    // ApiError labelled "AreaRepository.ensureJournalArea".
    QCoro::Task<Area> ensureJournalArea() const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
};

// Over apiClientProvider and the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<AreaRepository>> areaRepositoryProvider;

// Once daily notes are switched on: makes sure the journal area exists, then lists the areas again so
// that it shows. Never fails: a failure is logged as "[DailyNoteEnabled] Journal provisioning failed: "
// and the error.
QCoro::Task<> provisionJournalArea(ProviderContainer *container);

// The area tree is read again, so that an area made on the service (the journal's) is listed; the
// read is started, not awaited. Without a tree in the window only the provider is invalidated.
void reloadAreaTree(ProviderContainer &container);

// "AreaRepository.areasWithProjects": kind "area_with_projects", fetched from "/areas/with-projects",
// rows read leniently.
extern const CollectionDescriptorProvider<AreaWithProjects> areasWithProjectsCollection;

// Every local change goes through setAll; a load that began before one gets it put back.
class AreasWithProjectsNotifier final : public CacheBackedNotifier<AreaWithProjects> {
public:
    AreasWithProjectsNotifier();

    // Loading (the previous list stays readable), then the fetched tree; offline, the previous list or
    // an empty one. A failure becomes the error value.
    QCoro::Task<> refresh();
    // Replaces the list (an equal one keeps the state).
    void setAll(List areas);
    // The list with `entry` at the end.
    void appendArea(AreaWithProjects entry);
    // The list without the area `id`; with a present destination its project entries join the
    // destination's after its own, filed under it.
    void removeArea(const QString &id, const std::optional<QString> &destinationId = std::nullopt);
    // `entry` in place of the area with the same id.
    void replaceArea(AreaWithProjects entry);
    // The area's top-level project at `from` moved to `to` (the sidebar's project drop); other areas
    // stay as they are. Nothing without a tree or when the area or an index is missing.
    void moveProject(const QString &areaId, int from, int to);
    // The same for the sub-projects of `parentProjectId` inside the area.
    void moveSubproject(const QString &areaId, const QString &parentProjectId, int from, int to);

protected:
    quint64 localEditStamp() const override { return m_edits.stamp(); }
    List withLocalEditsSince(List list, quint64 stamp) const override { return m_edits.since(std::move(list), stamp); }

private:
    // The area `areaId` changed by `edit` (which answers whether it changed anything) goes into the list.
    void editArea(const QString &areaId, const std::function<bool(AreaWithProjects &)> &edit);
    static QCoro::Task<> runRefresh(AreasWithProjectsNotifier *self, AliveToken alive,
                                    DescriptorRef descriptor, List previous);

    LocalEditLog<AreaWithProjects> m_edits;
    AliveFlag m_alive;
};

// A project dropped on drop slot `slot` of its container in the sidebar tree: the area's top-level
// projects, or the sub-projects of `parentProjectId` inside the area. A drop that moves nothing (an
// item of another container, or a slot touching the item) does nothing and answers false; otherwise
// the tree shows the new order at once and ProjectMutations.reorderProjects is started, not awaited.
bool dropProjectOnSlot(ProviderContainer &container, const QString &areaId,
                       const std::optional<QString> &parentProjectId, const QString &draggedId, int slot);

// The tree's notifier. Wire it in with organisationOverrides(), which makes areasWithProjectsProvider
// (the seam the task providers read) follow it.
extern const NotifierProvider<AreasWithProjectsNotifier> areasWithProjectsNotifierProvider;

// The container overrides that put the organisation data behind the seams other features read.
std::vector<Override> organisationOverrides();

} // namespace quellory
