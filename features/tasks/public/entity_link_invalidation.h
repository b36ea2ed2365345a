#pragma once

// After an item of any kind was created or saved, the link lists and suggestions that name it and
// the graph reload on their next read. The links and graph features provide the invalidations;
// nothing happens until they do.

#include "platform/providers/providers.h"

#include <QString>

#include <functional>

namespace quellory {

// Invalidates the entity links, suggestions, all-suggestions, backlinks and suggestion count of one item.
using EntityLinkInvalidation = std::function<void(const QString &kind, const QString &id)>;
extern const Provider<EntityLinkInvalidation> entityLinkInvalidationProvider;
extern const Provider<std::function<void()>> graphDataInvalidationProvider;

// The item's link providers first, then the graph. `ref` is a Ref or a ProviderContainer.
template <class R> void invalidateEntityLinkProviders(R &ref, const QString &kind, const QString &id)
{
    if (const auto links = ref.read(entityLinkInvalidationProvider))
        links(kind, id);
    if (const auto graph = ref.read(graphDataInvalidationProvider))
        graph();
}

} // namespace quellory
