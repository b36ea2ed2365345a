#pragma once

// Look-ups that drop a remembered area or project id the locally known lists contradict. They never
// make a request and never wait.

#include "core/store/collections/collection_providers.h"
#include "features/organisation/public/area_tree.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace quellory {

// Whether the store holds the whole collection of `kind`: fetched at least once or filled since the
// start, and no paged catch-up in progress.
bool isCollectionComplete(const EntityCache &cache, const QString &kind);

// The notifier's current list when it can be trusted to be whole (no descriptor yet, or a complete
// collection); none while loading or failed, or while the collection is incomplete.
template <typename T> std::optional<DecodedList<T>> completeListOrNull(const CacheBackedNotifier<T> &notifier)
{
    const auto &descriptor = notifier.descriptor();
    if (descriptor && descriptor->cache() && !isCollectionComplete(*descriptor->cache(), descriptor->kind()))
        return std::nullopt;
    const auto &state = notifier.state();
    if (state.isLoading() || state.hasError() || !state.hasValue())
        return std::nullopt;
    return state.value();
}

// The id when given and the area tree either cannot tell or lists it; otherwise none.
std::optional<QString> validAreaIdOrNull(ProviderContainer &container, const std::optional<QString> &areaId);
// The same against projectsProvider; an archived project counts as missing.
std::optional<QString> validProjectIdOrNull(ProviderContainer &container,
                                            const std::optional<QString> &projectId);

// `tagIds` in their order without those the complete tag list does not hold; unchanged when the list
// cannot tell (none) or `tagIds` is empty. The tag collection hands its completeListOrNull ids here.
QStringList knownTagIdsOnly(const std::optional<QSet<QString>> &knownTagIds, const QStringList &tagIds);

// The name of a destination for confirmations: the project's when it is listed and not archived, else
// the area's when it is in the tree, else "Inbox".
QString destinationLabel(ProviderContainer &container, const std::optional<QString> &areaId,
                         const std::optional<QString> &projectId);

} // namespace quellory
