#include "app/pages/window_router.h"

#include "app/router/app_router_provider.h"
#include "app/router/auth_user_id.h"
#include "core/session/auth/auth_state_notifier.h"

namespace quellory {

std::shared_ptr<Router> windowRouter(ProviderContainer &container)
{
    return container.read(appRouterProvider);
}

std::vector<Override> windowRouterOverrides(std::shared_ptr<bool> deviceHasSignedIn)
{
    std::vector<Override> overrides;
    overrides.push_back(routerOnboardingStateProvider.overrideWith([](Ref &ref) {
        return OnboardingState{true, authUserId(ref.watch(authStateProvider))};
    }));
    overrides.push_back(routerDeviceHasSignedInProvider.overrideWith([flag = std::move(deviceHasSignedIn)](Ref &ref) {
        if (ref.watch(authStateProvider).status == AuthStatus::authenticated)
            *flag = true;
        return *flag;
    }));
    return overrides;
}

} // namespace quellory
