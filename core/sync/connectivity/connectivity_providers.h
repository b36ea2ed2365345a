#pragma once

#include "core/sync/connectivity/connectivity_service.h"
#include "platform/providers/providers.h"

#include <memory>
#include <vector>

namespace quellory {

// The window's connectivity service, over the system's network information by default. A secondary
// window overrides it with one over the main window's relays.
extern const Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider;

// Points the service client's connectivity seam at connectivityServiceProvider; part of every
// window's root overrides.
std::vector<Override> connectivityOverrides();

} // namespace quellory
