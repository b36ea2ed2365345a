#pragma once

// The "Launch at startup" switch as the settings show it. The desktop layer binds both: where it
// cannot start the application at login the value stays none and the row is hidden.

#include "platform/providers/providers.h"

#include <functional>
#include <optional>

namespace quellory {

extern const Provider<std::optional<bool>> launchAtStartupSwitchProvider;
// Turns the switch; it shows the new value at once and puts it back when the system refuses.
extern const Provider<std::function<void(bool)>> setLaunchAtStartupProvider;

} // namespace quellory
