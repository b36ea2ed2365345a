/*
 * Joins the favourites with the items they point at and keeps the result current. The provider at
 * the end gathers the source lists, narrowing tasks and notes to the favourited ids, and passes
 * them to resolveFavorites(), which finds each favourite's item by type and id and adds its route.
 * Lookups borrow pointers into the source lists and copy the fields they need before those lists
 * go away.
 */
#include "features/sidebar/public/resolved_favorites.h"
#include "platform/router/route_location.h"
#include "features/tasks/public/task_row_controller.h"

#include "core/store/collections/collection_providers.h"
#include "features/organisation/public/favorites_notifier.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "core/items/tokens/title_tokens.h"
#include "core/items/organisation/organisation_data.h"

#include <QRegularExpression>

namespace quellory {

namespace {

// Returns the first match in a linear search, or null when there is none; empty entries are
// skipped. The pointer is borrowed and valid only while the list keeps the record. The call to
// front() in the return type is never evaluated, so an empty list is fine.
template <typename List> auto findById(const List &items, const QString &id) -> decltype(items.front().get())
{
    for (const auto &item : items) {
        if (item && item->id == id)
            return item.get();
    }
    return nullptr;
}

// Only the presence of a value counts, so a state that still carries one while reloading keeps its
// items visible.
template <typename T> DecodedList<T> valueOrEmpty(const AsyncValue<DecodedList<T>> &state)
{
    return state.hasValue() ? state.value() : DecodedList<T>{};
}

// The ids of the favourites of one type, in favourite order.
QStringList favoriteIdsOf(const std::vector<Favorite> &favorites, FavoriteType type)
{
    QStringList ids;
    for (const Favorite &favorite : favorites) {
        if (favorite.type == type)
            ids.push_back(favorite.entityId);
    }
    return ids;
}

// Watches only the records of a long list (tasks, notes) that have one of `ids`: a change of any
// other record of the list rebuilds nothing.
template <typename T, class ListProvider>
DecodedList<T> watchRecordsWithIds(Ref &ref, const ListProvider &list, QStringList ids)
{
    // Without favourites of this type the long list is not watched at all.
    if (ids.isEmpty())
        return {};
    // The selector owns the ids because it runs again on later changes of the list, after this
    // function has returned. Its result follows the order of the list, not of the favourites;
    // resolveFavorites() restores the latter.
    return ref.watch(select(list, [ids = std::move(ids)](const AsyncValue<DecodedList<T>> &state) {
        DecodedList<T> found;
        if (const DecodedList<T> *records = state.valueOrNull()) {
            for (const auto &record : *records) {
                if (record && ids.contains(record->id))
                    found.push_back(record);
            }
        }
        return found;
    }));
}

// The common shape into which each item type is reduced. The colour is still as stored here and is
// normalised only in resolveFavorites().
struct Found {
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
    bool completed = false;
};

// Projects live in the area tree (top level and sub-projects); the flat list covers the rest.
std::optional<Found> findProject(const FavoriteItemSources &sources, const QString &id)
{
    // The tree is searched first, so a project present in both places is taken from the tree. One
    // level of sub-projects is covered.
    for (const auto &area : sources.areas) {
        for (const auto &project : area->projects) {
            if (project->id == id)
                return Found{project->name, project->color, std::nullopt, false};
            if (const Project *sub = findById(project->subprojects, id))
                return Found{sub->name, sub->color, std::nullopt, false};
        }
    }
    if (const Project *project = findById(sources.projects, id))
        return Found{project->name, project->color, std::nullopt, false};
    return std::nullopt;
}

// A miss leaves the switch by break and ends in the empty result below, which makes the caller
// skip the favourite. Fields a type does not supply are left empty, such as the colour and icon of
// a person.
std::optional<Found> findItem(const FavoriteItemSources &sources, FavoriteType type, const QString &id)
{
    switch (type) {
    case FavoriteType::project:
        return findProject(sources, id);
    case FavoriteType::area:
        if (const auto *area = findById(sources.areas, id))
            return Found{area->name, area->color, area->icon, false};
        break;
    case FavoriteType::person:
        if (const auto *person = findById(sources.people, id))
            return Found{person->name, std::nullopt, std::nullopt, false};
        break;
    case FavoriteType::organization:
        if (const auto *organization = findById(sources.organizations, id))
            return Found{organization->name, organization->color, organization->icon, false};
        break;
    case FavoriteType::filter:
        if (const auto *filter = findById(sources.filters, id))
            return Found{filter->name, filter->color, std::nullopt, false};
        break;
    case FavoriteType::task:
        // Titles may contain mention tokens, which are turned into plain text for display. Tasks
        // are the one type that can be marked completed.
        if (const auto *task = findById(sources.tasks, id))
            return Found{mentionTokensToPlainText(task->title), std::nullopt, std::nullopt,
                         task->completedAt.has_value()};
        break;
    case FavoriteType::note:
        if (const auto *note = findById(sources.notes, id))
            return Found{mentionTokensToPlainText(note->title), std::nullopt, std::nullopt, false};
        break;
    }
    return std::nullopt;
}

} // namespace

QString savedFilterRoutePath(const QString &filterId)
{
    return itemRoutePath(u"/filters", filterId);
}

QString favoriteRoutePath(FavoriteType type, const QString &entityId)
{
    switch (type) {
    case FavoriteType::project:
        return projectRoutePath(entityId);
    case FavoriteType::area:
        return areaRoutePath(entityId);
    case FavoriteType::person:
        return itemRoutePath(u"/people", entityId);
    case FavoriteType::organization:
        return itemRoutePath(u"/organizations", entityId);
    case FavoriteType::filter:
        return savedFilterRoutePath(entityId);
    case FavoriteType::task:
        return taskRoutePath(entityId);
    case FavoriteType::note:
        return itemRoutePath(u"/notes", entityId);
    }
    // Reached only for a value outside the cases above.
    return {};
}

std::optional<QString> hexColorOrNull(const std::optional<QString> &stored)
{
    // Anchored at both ends, so exactly six digits must remain after trimming: " 1a2b3c " gives
    // "#1A2B3C", while "#abc" and "#FF112233" give none. The "#" stays outside the group and is
    // added again below.
    static const QRegularExpression sixDigits(QStringLiteral("\\A#?([0-9A-Fa-f]{6})\\z"));
    if (!stored)
        return std::nullopt;
    const auto match = sixDigits.match(stored->trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // Upper case gives one spelling per colour, so entries that differ only in the case of the
    // digits compare equal.
    return QStringLiteral("#") + match.captured(1).toUpper();
}

ResolvedFavoriteList resolveFavorites(const std::vector<Favorite> &favorites,
                                      const FavoriteItemSources &sources)
{
    ResolvedFavoriteList resolved;
    // An upper bound, since unknown items are dropped: of a project, an unknown task and a note,
    // the project and the note remain, in that order.
    resolved.reserve(favorites.size());
    for (const Favorite &favorite : favorites) {
        const auto found = findItem(sources, favorite.type, favorite.entityId);
        if (!found)
            continue;
        resolved.push_back(ResolvedFavorite{favorite, found->name, hexColorOrNull(found->color), found->icon,
                                            favoriteRoutePath(favorite.type, favorite.entityId),
                                            found->completed});
    }
    return resolved;
}

// The default is a loaded, empty list rather than a loading state. Until the provider is
// overridden, favourites of people find no item and are skipped; the organizations below work the
// same way.
const Provider<AsyncValue<DecodedList<Person>>>
    favoritePeopleSourceProvider(QStringLiteral("favoritePeopleSourceProvider"),
                                 [](Ref &) { return AsyncValue<DecodedList<Person>>::data({}); });

const Provider<AsyncValue<DecodedList<Organization>>>
    favoriteOrganizationsSourceProvider(QStringLiteral("favoriteOrganizationsSourceProvider"), [](Ref &) {
        return AsyncValue<DecodedList<Organization>>::data({});
    });

const Provider<ResolvedFavoriteList>
    resolvedFavoritesProvider(QStringLiteral("resolvedFavoritesProvider"), [](Ref &ref) {
        const auto &favorites = ref.watch(favoritesProvider);
        FavoriteItemSources sources;
        sources.areas = valueOrEmpty(ref.watch(areasWithProjectsProvider));
        sources.projects = valueOrEmpty(ref.watch(projectsProvider));
        sources.people = valueOrEmpty(ref.watch(favoritePeopleSourceProvider));
        sources.organizations = valueOrEmpty(ref.watch(favoriteOrganizationsSourceProvider));
        sources.filters = valueOrEmpty(ref.watch(pinnedFiltersProvider));
        // Tasks and notes come after this check because their watches need the favourites' ids.
        // The sources above are watched even while the favourites have no value.
        if (!favorites.hasValue())
            return ResolvedFavoriteList{};
        // A change of the favourites runs this body again, so the ids to watch are collected anew
        // and a newly added task is picked up.
        sources.tasks = watchRecordsWithIds<Task>(ref, tasksProvider,
                                                  favoriteIdsOf(favorites.value(), FavoriteType::task));
        sources.notes = watchRecordsWithIds<Note>(ref, notesProvider,
                                                  favoriteIdsOf(favorites.value(), FavoriteType::note));
        return resolveFavorites(favorites.value(), sources);
    });

} // namespace quellory
