/*
 * Builds the window's router and the overridable values it depends on. Changes to the
 * authentication or onboarding state bump a shared counter that the router takes as its refresh
 * source, and the redirect hook then gathers fresh inputs from the container and hands them to
 * routeRedirect. A visit to /chat takes another path: it schedules a callback that raises
 * pendingAiPanelOpenProvider after the frame. The hooks share one RouterContext, whose flag is
 * cleared when the router provider is disposed.
 */
#include "app/router/app_router_provider.h"

#include "app/feature_modules.h"
#include "app/router/app_routes.h"
#include "app/router/auth_user_id.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/preferences/public/bool_preference.h"
#include "platform/async/frame_scheduler.h"

namespace quellory {

const Provider<OnboardingState> routerOnboardingStateProvider(QStringLiteral("routerOnboardingStateProvider"),
                                                              [](Ref &) { return OnboardingState{}; });
const Provider<bool> routerDeviceHasSignedInProvider(QStringLiteral("routerDeviceHasSignedInProvider"),
                                                     [](Ref &) { return false; });
const StateProvider<bool> pendingAiPanelOpenProvider(
    QStringLiteral("pendingAiPanelOpenProvider"), [](Ref &) { return false; }, KeepAlive::yes);
const Provider<std::shared_ptr<FrameScheduler>> routerFrameSchedulerProvider(
    QStringLiteral("routerFrameSchedulerProvider"), [](Ref &) { return std::make_shared<FrameScheduler>(); },
    KeepAlive::yes);
const Provider<std::vector<std::shared_ptr<RouterObserver>>>
    routerObserversProvider(QStringLiteral("routerObserversProvider"),
                            [](Ref &) { return std::vector<std::shared_ptr<RouterObserver>>(); });
const Provider<QString> routerInitialLocationProvider(QStringLiteral("routerInitialLocationProvider"),
                                                      [](Ref &) { return QString(); });

namespace {

// What the router's hooks reach the container through. `attached` drops to false when the router
// provider is disposed, so hooks still held by a copy of the router do nothing.
struct RouterContext {
    ProviderContainer *container = nullptr;
    bool attached = true;
};

std::optional<QString> redirectFor(const std::shared_ptr<RouterContext> &context, const RouterState &state)
{
    if (!context->attached)
        return std::nullopt;
    ProviderContainer &container = *context->container;
    const AuthState auth = container.read(authStateProvider);
    RedirectInputs inputs;
    inputs.status = auth.status;
    inputs.userId = authUserId(auth);
    // While the status is unknown the onboarding provider is not read and inputs.onboarding keeps
    // its default; routeRedirect settles that case from the status and the location alone.
    if (auth.status != AuthStatus::unknown)
        inputs.onboarding = container.read(routerOnboardingStateProvider);
    inputs.deviceHasSignedIn = [&container] { return container.read(routerDeviceHasSignedInProvider); };
    inputs.guards = appFeatures().guards(container);
    return routeRedirect(inputs, state.matchedLocation);
}

// Tests attached twice, because the provider can be disposed between the visit and the frame.
// Whether the assistant is available is tested just once, at the visit.
void openAssistantAfterFrame(const std::shared_ptr<RouterContext> &context)
{
    if (!context->attached || !context->container->read(aiAssistantAvailableProvider))
        return;
    context->container->read(routerFrameSchedulerProvider)->afterFrame([context] {
        if (context->attached)
            context->container->notifier(pendingAiPanelOpenProvider).set(true);
    });
}

std::shared_ptr<Router> buildAppRouter(Ref &ref)
{
    auto context = std::make_shared<RouterContext>(RouterContext{&ref.container(), true});
    auto refresh = std::make_shared<RouterRefresh>();
    // The listeners hold the counter weakly, so they do not keep it alive; a notification after
    // its release does nothing.
    const std::weak_ptr<RouterRefresh> weakRefresh = refresh;
    const auto bump = [weakRefresh](const auto &, const auto &) {
        if (auto counter = weakRefresh.lock())
            counter->bump();
    };
    ref.listen(authStateProvider, bump);
    ref.listen(routerOnboardingStateProvider, bump);

    Router::Options options;
    options.table = appRouteTable([context] { openAssistantAfterFrame(context); });
    options.redirect = [context](const RouterState &state) { return redirectFor(context, state); };
    options.errorBuilder = notFoundPage;
    options.redirectLimit = 5;
    options.initialLocation = ref.read(routerInitialLocationProvider);
    auto router = std::make_shared<Router>(std::move(options));
    for (const auto &observer : ref.read(routerObserversProvider))
        router->addObserver(observer);
    router->setRefreshSource(refresh.get());

    // This closure shares ownership of the counter, which the router was given as a raw pointer,
    // so the counter lives at least until detach() has run. Clearing attached first makes a
    // redirect that runs during or after the detach answer none.
    ref.onDispose([context, refresh, router] {
        context->attached = false;
        router->detach();
    });
    return router;
}

} // namespace

const Provider<std::shared_ptr<Router>> appRouterProvider(QStringLiteral("appRouterProvider"), buildAppRouter,
                                                          KeepAlive::yes);

QString notAScreenRouteName(const std::optional<QString> &routeName)
{
    // An empty name counts as unnamed, so none and "" both give the fallback.
    if (routeName && !routeName->isEmpty())
        return *routeName;
    return QStringLiteral("quellory.not-a-screen");
}

} // namespace quellory
