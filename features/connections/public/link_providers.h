#pragma once

// The per-item link state that the connections views watch, each a family keyed by the item's
// (kind, identifier) and fetched through linkRepositoryProvider with a cancel token of its own.

#include "core/api/cursor_pager.h"
#include "core/model/people_links.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/providers/providers.h"

#include <vector>

namespace quellory {

class RefreshRegistry;

extern const FutureProviderFamily<LinksPage, EntityReference> entityLinksProvider;
// The first page of the item's incoming links; the next cursor is the next offset.
extern const FutureProviderFamily<CursorPage<Backlink>, EntityReference> entityBacklinksProvider;
extern const FutureProviderFamily<std::vector<LinkedEntity>, EntityReference> entitySuggestionsProvider;
// The first page of all the item's possible matches (20 a page, the cursor "weight:id").
extern const FutureProviderFamily<CursorPage<LinkedEntity>, EntityReference> allEntitySuggestionsProvider;
// The number of possible matches: the inferred suggestions, and the service's count when more than
// three are listed. Loading while what it needs loads; the suggestions' failure passes on.
extern const ProviderFamily<AsyncValue<int>, EntityReference> possibleMatchCountProvider;

// After the item's links changed: its links, suggestions, incoming links and suggestion count reload,
// and the graph. `ref` is a Ref or a ProviderContainer.
void refreshEntityConnections(ProviderContainer &container, const QString &kind, const QString &id);
// The item's links, suggestions, all suggestions, incoming links and suggestion count, not the graph.
void invalidateEntityLinkLists(ProviderContainer &container, const QString &kind, const QString &id);
// Both ends of a link that changed: suggestions, counts, links, incoming links and all possible
// matches of the source then the target, then the graph once.
void invalidateLinkPair(ProviderContainer &container, const EntityReference &source, const EntityReference &target);

// The link providers by name, for the sync's invalidation after links changed on the service.
void registerLinkProviders(RefreshRegistry &registry);

// Publishes `change` of the provider's loaded value, only while it is mounted and holds data; the
// provider's next build replaces it. Answers whether it published.
template <class P, class F> bool changeLoadedValue(ProviderContainer &container, const P &provider, F change)
{
    if (!container.exists(provider))
        return false;
    const auto current = container.read(provider);
    if (!current.hasValue() || current.isLoading())
        return false;
    auto element = container.obtain(provider);
    element->complete(element->generation(), decltype(current)::data(change(current.value())));
    return true;
}

} // namespace quellory
