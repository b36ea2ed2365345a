#pragma once

#include "core/store/collections/refresh_groups.h"

#include <QCoro/QCoroTask>

namespace quellory {

// The organisation lists in the window's refresh registry: the area tree's silent refresh for the
// group "areas" and its cache re-read for the kind "area_with_projects"; the favourites' silent
// refresh for the group "favorites" (only once the favourites were read: it never starts a first
// load); the tags list and the entity-tag index (registerTagLists).
// The group "areas" also refreshes the plain areas collection (kind "area") through
// refreshAreasCollectionGuarded.
void registerOrganisationLists(RefreshRegistry &registry);

// Awaits `refresh`: true when it succeeded; a failure is logged ("[Sync] areas refresh failed: ")
// and answers false, never raised, so the tree's refresh beside it is not taken down with it.
QCoro::Task<bool> refreshAreasCollectionGuarded(QCoro::Task<> refresh);

} // namespace quellory
