/*
 * Builds the window's connectivity service and hands that same instance to the service client as
 * its ConnectivityView, so reported failures and the status others read share one state.
 */
#include "core/sync/connectivity/connectivity_providers.h"

#include "core/api/api_providers.h"
#include "core/sync/connectivity/network_information_source.h"

namespace quellory {

// Kept alive because a rebuilt service would start again from an unknown status with no failure
// window.
const Provider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider(
    QStringLiteral("connectivityServiceProvider"),
    [](Ref &ref) {
        return std::make_shared<ConnectivityService>(std::make_shared<NetworkInformationSource>(),
                                                     ref.scheduler());
    },
    KeepAlive::yes);

std::vector<Override> connectivityOverrides()
{
    return {connectivityViewProvider.overrideWith(
        [](Ref &ref) -> std::shared_ptr<ConnectivityView> { return ref.read(connectivityServiceProvider); })};
}

} // namespace quellory
