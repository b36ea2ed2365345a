/*
 * Registers the silent refreshes of the organisation lists. The registry calls each group
 * refresher with a container and gets back a task that answers true or false. The group "areas"
 * has two independent parts: the tree, through its notifier, and the plain areas, through the
 * collection declared below. The refresh of the plain areas is wrapped so that its failure becomes
 * an answer and not an exception.
 */
#include "features/organisation/integration/organisation_refresh.h"

#include "core/api/api_providers.h"
#include "core/store/collections/collection_catalog.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/collections/list_registration.h"
#include "core/model/record_json.h"
#include "platform/log/log.h"
#include "features/organisation/public/area_tree.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/sections.h"
#include "features/organisation/public/entity_tags_cache.h"

namespace quellory {

namespace {

// Gives a skipped refresh the same task type as a real one, with true so that it does not count as
// a failure.
QCoro::Task<bool> nothingToRefresh()
{
    co_return true;
}

// "AreaRepository.areas": the plain areas, fetched from "/areas" and kept whole in the store.
const CollectionDescriptorProvider<Area> areasCollection(
    QStringLiteral("areasCollection"),
    [](Ref &ref) {
        const CollectionEntry &entry = collectionEntry(QStringLiteral("area"));
        return describeCollection<Area>(entry, ref.watch(collectionReadContextProvider),
                                        endpointFetch(ref.watch(apiClientProvider), entry), fromJson<Area>);
    },
    KeepAlive::yes);

// Takes the shared pointer by value: the coroutine holds it while suspended, so the descriptor
// outlives its own refresh.
QCoro::Task<> refreshRows(std::shared_ptr<const CollectionDescriptor<Area>> areas, RequestContext context)
{
    co_await areas->refresh(std::move(context));
}

} // namespace

void registerOrganisationLists(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, areasWithProjectsNotifierProvider, InvalidationGroup::areas,
                            QStringLiteral("area_with_projects"));
    registry.addGroupRefresher(InvalidationGroup::areas, [](ProviderContainer &container, RequestContext context) {
        return refreshAreasCollectionGuarded(refreshRows(container.read(areasCollection), std::move(context)));
    });
    registerCacheBackedList(registry, sectionsProvider, InvalidationGroup::sections, QStringLiteral("section"));
    registry.addGroupRefresher(InvalidationGroup::favorites,
                               [](ProviderContainer &container, RequestContext) {
                                   if (!container.exists(favoritesProvider))
                                       return nothingToRefresh();
                                   return container.notifier(favoritesProvider).silentRefresh();
                               });
    registry.addFailureProbe(InvalidationGroup::favorites, retryableFailureOf(favoritesProvider));
    registerTagLists(registry);
}

QCoro::Task<bool> refreshAreasCollectionGuarded(QCoro::Task<> refresh)
{
    // An exception raised inside the task is stored and raised again by this co_await, so a
    // failure before its first suspension also lands in the catch.
    try {
        co_await std::move(refresh);
        co_return true;
    } catch (...) {
        logLine(QStringLiteral("[Sync] ") + QStringLiteral("areas") + QStringLiteral(" refresh failed: ") +
                exceptionMessage(std::current_exception()));
    }
    co_return false;
}

} // namespace quellory
