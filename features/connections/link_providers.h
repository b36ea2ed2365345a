#pragma once

// The per-item link state that the connections views watch, each a family keyed by the item's
// (kind, identifier) and fetched through linkRepositoryProvider with a cancel token of its own.

#include "core/api/cursor_pager.h"
#include "core/model/people_links.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"
#include "platform/providers/providers.h"

#include <vector>

namespace quellory {

class RefreshRegistry;

extern const FutureProviderFamily<LinksPage, EntityReference> entityLinksProvider;
// The first page of the item's incoming links; the next cursor is the next offset.
extern const FutureProviderFamily<CursorPage<Backlink>, EntityReference> entityBacklinksProvider;
extern const FutureProviderFamily<std::vector<LinkedEntity>, EntityReference> entitySuggestionsProvider;
// The number of possible matches: the inferred suggestions, and the service's count when more than
// three are listed. Loading while what it needs loads; the suggestions' failure passes on.
extern const ProviderFamily<AsyncValue<int>, EntityReference> possibleMatchCountProvider;

// After the item's links changed: its links, suggestions, incoming links and suggestion count reload,
// and the graph. `ref` is a Ref or a ProviderContainer.
void refreshEntityConnections(ProviderContainer &container, const QString &kind, const QString &id);
// Both ends of a link that changed, source first.
void invalidateLinkPair(ProviderContainer &container, const EntityReference &source, const EntityReference &target);

// The link providers by name, for the sync's invalidation after links changed on the service.
void registerLinkProviders(RefreshRegistry &registry);

} // namespace quellory
