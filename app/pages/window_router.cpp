/*
 * Reads the window's router from the container and supplies two inputs of its redirect. Both
 * overrides watch their source, so they are evaluated again when onboarding or the sign-in state
 * changes.
 */
#include "app/pages/window_router.h"

#include "app/router/app_router_provider.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/preferences/public/bool_preference.h"
#include "features/preferences/public/onboarding_controller.h"
#include "features/tasks/public/habits_today.h"

namespace quellory {

std::shared_ptr<Router> windowRouter(ProviderContainer &container)
{
    return container.read(appRouterProvider);
}

std::vector<Override> windowRouterOverrides(std::shared_ptr<bool> deviceHasSignedIn)
{
    std::vector<Override> overrides;
    // The welcome shows until the user's onboarding flag, here or in the account's document, says done.
    overrides.push_back(routerOnboardingStateProvider.overrideWith(
        [](Ref &ref) { return ref.watch(onboardingControllerProvider); }));
    overrides.push_back(
        routerDeviceHasSignedInProvider.overrideWith([flag = std::move(deviceHasSignedIn)](Ref &ref) {
            // The flag is set here and never cleared: false at boot turns true at sign-in and
            // still answers true after signing out. The caller's copy of the pointer sees the
            // change too.
            if (ref.watch(authStateProvider).status == AuthStatus::authenticated)
                *flag = true;
            return *flag;
        }));
    return overrides;
}

} // namespace quellory
