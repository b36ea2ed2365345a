#pragma once

// The sidebar's area tree: areas with their top-level projects and those projects' sub-projects, read
// cache-first from the "area_with_projects" collection and kept fresh by revalidation, reloads and
// silent refreshes. Also the area reorder, shown at once and sent to the service.

#include "core/model/organisation.h"
#include "core/store/collections/cache_backed_notifier.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"
#include "features/organisation/areas/organisation_data.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace quellory {

class EntityCache;
class HttpClient;

// Reads an area-tree row, dropping the projects and sub-projects that do not read instead of failing
// the whole area. Throws like the strict reader when the area itself is malformed.
AreaWithProjects areaWithProjectsFromJsonLenient(const Json &row);

// `items` in the order of `orderedIds` (ids without an item are skipped), followed by the items not
// named there in their current order.
template <typename Item, typename IdOf>
std::vector<Item> reorderedByIds(const std::vector<Item> &items, const QStringList &orderedIds, IdOf idOf)
{
    std::vector<Item> reordered;
    reordered.reserve(items.size());
    for (const QString &id : orderedIds) {
        // A later item with the same id stands for it.
        const auto found =
            std::find_if(items.rbegin(), items.rend(), [&](const Item &i) { return idOf(i) == id; });
        if (found != items.rend())
            reordered.push_back(*found);
    }
    for (const Item &item : items) {
        if (!orderedIds.contains(idOf(item)))
            reordered.push_back(item);
    }
    return reordered;
}

// The service's areas. Transport failures become ApiError.
class AreaRepository {
public:
    // Areas the service answers are stored in `cache` when one is given.
    explicit AreaRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache = nullptr);

    // POST "/areas/reorder" with {"area_ids": [...]}; nothing is stored.
    QCoro::Task<> reorderAreas(QStringList areaIds) const;
    // POST "/areas" with the request; `queuedRow` is the row the outbox shows while the create waits
    // there. The answer is stored under the kind "area". An answer that does not read fails with the
    // unreadable ApiError labelled "AreaRepository.createArea".
    QCoro::Task<Area> createArea(CreateAreaRequest request, Area queuedRow) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
};

// Over apiClientProvider and the store of collectionReadContextProvider.
extern const Provider<std::shared_ptr<AreaRepository>> areaRepositoryProvider;

// "AreaRepository.areasWithProjects": kind "area_with_projects", fetched from "/areas/with-projects",
// rows read leniently.
extern const CollectionDescriptorProvider<AreaWithProjects> areasWithProjectsCollection;

class AreasWithProjectsNotifier final : public CacheBackedNotifier<AreaWithProjects> {
public:
    AreasWithProjectsNotifier();

    // Loading (the previous list stays readable), then the fetched tree; offline, the previous list or
    // an empty one. A failure becomes the error value.
    QCoro::Task<> refresh();
    // Replaces the list (an equal one keeps the state).
    void setAll(List areas);
    // Shows the areas in the new order at once and sends it. After success the tree is refetched
    // quietly; a write kept in the outbox keeps the new order; any other failure puts the previous list
    // back and reaches the caller.
    QCoro::Task<> reorderAreas(QStringList areaIds);

private:
    static QCoro::Task<> runRefresh(AreasWithProjectsNotifier *self, AliveToken alive,
                                    DescriptorRef descriptor, List previous);
    static QCoro::Task<> sendReorder(AreasWithProjectsNotifier *self, AliveToken alive,
                                     std::shared_ptr<AreaRepository> repository, QStringList areaIds,
                                     List previous);

    AliveFlag m_alive;
};

// The tree's notifier. Wire it in with organisationOverrides(), which makes areasWithProjectsProvider
// (the seam the task providers read) follow it.
extern const NotifierProvider<AreasWithProjectsNotifier> areasWithProjectsNotifierProvider;

// The container overrides that put the organisation data behind the seams other features read.
std::vector<Override> organisationOverrides();

} // namespace quellory
