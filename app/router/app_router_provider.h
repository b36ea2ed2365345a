#pragma once

// The router of a window, built over the authentication state, the onboarding state and the
// feature switches. The seams below are overridable providers: the wiring points them at the
// preferences and onboarding subsystems; tests override them with values.
#include "app/router/route_redirect.h"
#include "platform/providers/providers.h"
#include "platform/router/router.h"

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class FrameScheduler;

// Adds one whenever the authentication or the onboarding state notifies; the router re-runs its
// redirect for the current location on every change.
class RouterRefresh : public RefreshCounter {
    Q_OBJECT
public:
    using RefreshCounter::RefreshCounter;
};

// The onboarding state the redirect reads. Default: not completed, not read for anybody.
extern const Provider<OnboardingState> routerOnboardingStateProvider;
// The preference "device_has_signed_in" (absent: false). Default false.
extern const Provider<bool> routerDeviceHasSignedInProvider;
// Set after the frame when "/chat" is visited with the assistant on; the shell clears it and opens
// the docked assistant panel.
extern const StateProvider<bool> pendingAiPanelOpenProvider;
// Where "after the frame" runs. Default: a scheduler without a window (the next loop turn).
extern const Provider<std::shared_ptr<FrameScheduler>> routerFrameSchedulerProvider;
// The navigation observers (error reporting's). Default none.
extern const Provider<std::vector<std::shared_ptr<RouterObserver>>> routerObserversProvider;
// The platform's initial route; empty means "/".
extern const Provider<QString> routerInitialLocationProvider;

// The one router of the window, kept as long as the container lives.
extern const Provider<std::shared_ptr<Router>> appRouterProvider;

// The name observers record a route under: its own, or "quellory.not-a-screen" for unnamed ones.
QString notAScreenRouteName(const std::optional<QString> &routeName);

} // namespace quellory
