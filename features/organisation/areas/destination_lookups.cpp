/*
 * Checks stored area, project and tag ids against the lists currently held, and turns a
 * destination into a label. The area and project checks share one helper, which forgets an id only
 * when a complete list proves that it is gone. The label instead reads whatever the notifiers hold
 * at the moment, so it can fall back to "Inbox" for an id that the checks would still keep.
 */
#include "features/organisation/public/destination_lookups.h"

#include <algorithm>

namespace quellory {

namespace {

template <typename T, typename Keep>
std::optional<QString> keptIfListed(const CacheBackedNotifier<T> &notifier, const std::optional<QString> &id,
                                    Keep keep)
{
    if (!id)
        return std::nullopt;
    const auto list = completeListOrNull(notifier);
    // Without a complete list a missing id proves nothing, so it is kept; dropping it here would
    // lose a valid choice during loading.
    if (!list)
        return id;
    const bool listed =
        std::ranges::any_of(*list, [&](const auto &item) { return item->id == *id && keep(*item); });
    return listed ? id : std::nullopt;
}

} // namespace

bool isCollectionComplete(const EntityCache &cache, const QString &kind)
{
    const auto meta = cache.collectionMeta(kind);
    // Catching up takes both an explicit false and a cursor. With fetchedAt set, an unset
    // `complete`, or false without a cursor, still counts as complete.
    const bool catchingUp = meta && meta->complete == std::optional<bool>(false) && meta->cursor.has_value();
    const bool filled = (meta && meta->fetchedAt.has_value()) || cache.isReplacedKind(kind);
    return filled && !catchingUp;
}

std::optional<QString> validAreaIdOrNull(ProviderContainer &container, const std::optional<QString> &areaId)
{
    return keptIfListed(container.notifier(areasWithProjectsNotifierProvider), areaId,
                        [](const AreaWithProjects &) { return true; });
}

std::optional<QString> validProjectIdOrNull(ProviderContainer &container,
                                            const std::optional<QString> &projectId)
{
    // An archived project counts as unlisted, so its id is dropped once the list is complete.
    return keptIfListed(container.notifier(projectsProvider), projectId,
                        [](const Project &project) { return !project.archivedAt.has_value(); });
}

QStringList knownTagIdsOnly(const std::optional<QSet<QString>> &knownTagIds, const QStringList &tagIds)
{
    // No set means the tags are unknown and all ids pass; an empty set means that no tags exist
    // and removes them all.
    if (tagIds.isEmpty() || !knownTagIds)
        return tagIds;
    QStringList known;
    for (const QString &id : tagIds) {
        if (knownTagIds->contains(id))
            known << id;
    }
    return known;
}

QString destinationLabel(ProviderContainer &container, const std::optional<QString> &areaId,
                         const std::optional<QString> &projectId)
{
    // Current values only: a list still loading counts as empty.
    if (projectId) {
        // A project that is archived, not found or not loaded falls through to the area's name.
        const auto &projects = container.notifier(projectsProvider).state();
        if (projects.hasValue()) {
            for (const auto &project : projects.value()) {
                if (project->id == *projectId && !project->archivedAt)
                    return project->name;
            }
        }
    }
    if (areaId) {
        const auto &tree = container.notifier(areasWithProjectsNotifierProvider).state();
        if (tree.hasValue()) {
            for (const auto &area : tree.value()) {
                if (area->id == *areaId)
                    return area->name;
            }
        }
    }
    return QStringLiteral("Inbox");
}

} // namespace quellory
