#include "core/session/bridge/secondary_window_session.h"

#include "core/session/refresh/refresh_factories.h"
#include "core/session/refresh/refresh_providers.h"
#include "core/session/session_providers.h"

namespace quellory {

std::vector<Override> secondaryWindowSessionOverrides(MainWindowLink link)
{
    return {
        secureStorageServiceProvider.overrideWith(
            [link](Ref &ref) { return detail::buildBridgedSecureStorage(link, ref.scheduler()); }),
        tokenRefreshCoordinatorProvider.overrideWith([link](Ref &ref) {
            auto coordinator = detail::buildBridgedTokenRefreshCoordinator(link);
            ref.onDispose([weak = std::weak_ptr(coordinator)] {
                if (auto alive = weak.lock())
                    detail::closeTokenStream(*alive);
            });
            return coordinator;
        }),
    };
}

} // namespace quellory
