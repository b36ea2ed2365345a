#pragma once

// The favourites prepared for display: each paired with its item from the locally known lists, with
// the item's name, colour, icon, route and done flag. A favourite whose item is not known is left out.

#include "core/items/organisation/organisation_data.h" // areaRoutePath, projectRoutePath
#include "core/model/organisation.h"
#include "core/model/people_links.h"
#include "core/model/tasks_notes.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"
#include "core/items/organisation/organisation_data.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct ResolvedFavorite {
    Favorite favorite;
    QString name;
    // "#RRGGBB"; absent when the item has none or its stored colour does not read.
    std::optional<QString> color;
    // The item's stored icon (code point or icon name).
    std::optional<QString> icon;
    QString route;
    // A task with a completion time.
    bool completed = false;

    friend bool operator==(const ResolvedFavorite &, const ResolvedFavorite &) = default;
};
using ResolvedFavoriteList = std::vector<ResolvedFavorite>;

QString savedFilterRoutePath(const QString &filterId);
// The page that opens a favourite's item: "/projects/", "/areas/", "/people/", "/organizations/",
// "/filters/", "/tasks/" or "/notes/" followed by the identifier.
QString favoriteRoutePath(FavoriteType type, const QString &entityId);

// "#RRGGBB" from a stored colour ("#RRGGBB" or "RRGGBB"); none for anything else.
std::optional<QString> hexColorOrNull(const std::optional<QString> &stored);

// What the favourites are resolved against; a list that is not known yet is empty.
struct FavoriteItemSources {
    DecodedList<AreaWithProjects> areas;
    // Projects the area tree does not hold (for example ones outside any area).
    DecodedList<Project> projects;
    DecodedList<Person> people;
    DecodedList<Organization> organizations;
    DecodedList<PinnedFilter> filters;
    DecodedList<Task> tasks;
    DecodedList<Note> notes;
};

// In favourite order; favourites whose item is not found are skipped.
ResolvedFavoriteList resolveFavorites(const std::vector<Favorite> &favorites,
                                      const FavoriteItemSources &sources);

// Seams of the people subsystem; empty lists until it provides them.
extern const Provider<AsyncValue<DecodedList<Person>>> favoritePeopleSourceProvider;
extern const Provider<AsyncValue<DecodedList<Organization>>> favoriteOrganizationsSourceProvider;

// Follows favoritesProvider, areasWithProjectsProvider, projectsProvider, the people seams,
// pinnedFiltersProvider, tasksProvider and notesProvider. Empty while the favourites are loading or
// failed.
extern const Provider<ResolvedFavoriteList> resolvedFavoritesProvider;

} // namespace quellory
