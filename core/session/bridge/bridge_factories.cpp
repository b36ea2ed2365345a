#include "core/session/bridge/bridged_secure_storage.h"
#include "core/session/bridge/bridged_token_refresh_coordinator.h"

// Declared in secondary_window_session.h, built here: the built types need the record headers.
namespace quellory::detail {

std::shared_ptr<SecureStorage> buildBridgedSecureStorage(MainWindowLink link, Scheduler &scheduler);
std::shared_ptr<TokenRefreshCoordinator> buildBridgedTokenRefreshCoordinator(MainWindowLink link);

std::shared_ptr<SecureStorage> buildBridgedSecureStorage(MainWindowLink link, Scheduler &scheduler)
{
    return std::make_shared<BridgedSecureStorage>(std::move(link), scheduler);
}

std::shared_ptr<TokenRefreshCoordinator> buildBridgedTokenRefreshCoordinator(MainWindowLink link)
{
    return std::make_shared<BridgedTokenRefreshCoordinator>(std::move(link));
}

} // namespace quellory::detail
