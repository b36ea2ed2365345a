#include "features/organisation/integration/organisation_refresh.h"

#include "core/store/collections/list_registration.h"
#include "features/organisation/areas/area_tree.h"
#include "features/organisation/favorites/favorites_notifier.h"
#include "features/organisation/sections/sections.h"
#include "features/organisation/tags/entity_tags_cache.h"

namespace quellory {

namespace {

QCoro::Task<bool> nothingToRefresh()
{
    co_return true;
}

} // namespace

void registerOrganisationLists(RefreshRegistry &registry)
{
    registerCacheBackedList(registry, areasWithProjectsNotifierProvider, InvalidationGroup::areas,
                            QStringLiteral("area_with_projects"));
    registerCacheBackedList(registry, sectionsProvider, InvalidationGroup::sections, QStringLiteral("section"));
    registry.addGroupRefresher(InvalidationGroup::favorites,
                               [](ProviderContainer &container, RequestContext) {
                                   if (!container.exists(favoritesProvider))
                                       return nothingToRefresh();
                                   return container.notifier(favoritesProvider).silentRefresh();
                               });
    registerTagLists(registry);
}

} // namespace quellory
