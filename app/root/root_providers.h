#pragma once

// The providers the root view follows for the dock badge and the tray switch.

#include "platform/providers/providers.h"

namespace quellory {

// The dock badge count: the tasks due today. Habits would add theirs here once habit tracking
// exists; until then they add nothing.
extern const Provider<int> appBadgeCountProvider;

// The "System tray icon" switch as the root view follows it; on until the settings set it.
extern const StateProvider<bool> systemTrayEnabledProvider;

} // namespace quellory
