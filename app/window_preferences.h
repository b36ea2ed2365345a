#pragma once

#include "platform/providers/providers.h"

#include <vector>

namespace quellory {

// The window's bindings of the preference store and the account's switches: one store for the
// process (the session's), and the older readers' providers following the switches.
std::vector<Override> windowPreferenceOverrides();

} // namespace quellory
