#pragma once

#include "core/store/collections/refresh_groups.h"

namespace quellory {

// The organisation lists in the window's refresh registry: the area tree's silent refresh for the
// group "areas" and its cache re-read for the kind "area_with_projects"; the favourites' silent
// refresh for the group "favorites" (only once the favourites were read: it never starts a first
// load); the tags list and the entity-tag index (registerTagLists).
void registerOrganisationLists(RefreshRegistry &registry);

} // namespace quellory
