#pragma once

// Free of the record headers: the provider container's headers cannot share a translation unit
// with them.
#include "core/session/bridge/bridge_protocol.h"
#include "platform/providers/providers.h"

#include <memory>
#include <vector>

namespace quellory {

class Scheduler;
class SecureStorage;
class TokenRefreshCoordinator;

// What a secondary window's start-up overrides so that its session comes from the main window:
// secureStorageServiceProvider with the bridged store and tokenRefreshCoordinatorProvider with the
// bridged coordinator (whose token stream closes when the provider is disposed). The session
// revocations stay as they are.
std::vector<Override> secondaryWindowSessionOverrides(MainWindowLink link);

namespace detail {
std::shared_ptr<SecureStorage> buildBridgedSecureStorage(MainWindowLink link, Scheduler &scheduler);
std::shared_ptr<TokenRefreshCoordinator> buildBridgedTokenRefreshCoordinator(MainWindowLink link);
} // namespace detail

} // namespace quellory
