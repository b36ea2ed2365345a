#pragma once

// The navigation surfaces' shared inputs: which destinations are shown, in which order, and the
// counts their badges read.

#include "app/palette/nav_destinations.h"
#include "features/preferences/public/bottom_bar_config.h"
#include "platform/providers/provider_kinds.h"

#include <QString>

#include <map>
#include <vector>

namespace quellory {

// The fixed view order less the unavailable destinations.
extern const Provider<std::vector<NavDestinationId>> visibleViewOrderProvider;
// The visible view order less the views hidden in the sidebar configuration (today, inbox, scratch
// pad, assistant and settings always stay).
extern const Provider<std::vector<NavDestinationId>> shownViewOrderProvider;
// The task, inbox, note and people counts behind the badges.
extern const Provider<NavCounts> navCountsProvider;
// Area id -> the open top-level tasks filed in the area itself (what an area row adds to its
// projects' counts).
extern const Provider<std::map<QString, int>> areaOwnTaskCountsProvider;

} // namespace quellory
