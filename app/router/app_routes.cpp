/*
 * Assembles the route table from two shells, each a frame page around its own list of screens. The
 * feature modules supply screens for both, and this code adds the splash at / and the /home and
 * /chat redirects. The chat callback is moved from appRouteTable through signedInRoutes into the
 * /chat redirect, its one user.
 */
#include "app/router/app_routes.h"

#include "app/feature_modules.h"
#include "platform/router/screen_routes.h"

namespace quellory {

namespace {

Page shellPage(const RouterState &state, const char *frame)
{
    // The frame's name becomes the screen to draw, and the key comes from the router's state.
    return Page{
        PageKind::instant, state.pageKey, std::nullopt, ScreenSpec{QString::fromLatin1(frame), {}}, {}};
}

// The splash, then the feature modules' signed-out screens (sign-in, registration, onboarding).
std::vector<Route> signedOutRoutes()
{
    std::vector<Route> routes{standardRoute(QStringLiteral("/"), QStringLiteral("SplashScreen"))};
    for (Route &route : appFeatures().signedOutRoutes())
        routes.push_back(std::move(route));
    return routes;
}

// The feature modules' screens, then the application's own redirects.
std::vector<Route> signedInRoutes(std::function<void()> onChat)
{
    const QString today = QStringLiteral("/tasks/today");
    std::vector<Route> routes = appFeatures().routes();
    routes.push_back(redirectRoute(QStringLiteral("/home"), today));
    routes.push_back(redirectRoute(QStringLiteral("/chat"), today, std::move(onChat)));
    return routes;
}

} // namespace

RouteTable appRouteTable(std::function<void()> onChat)
{
    RouteTable table;
    // The push order matters: the signed-out shell has to stay ahead of the signed-in one,
    // matching the order given with the key declarations.
    table.shells.push_back(ShellRoute{
        QString::fromLatin1(signedOutShellKey),
        [](const RouterState &state) { return shellPage(state, "WindowFrame"); }, signedOutRoutes()});
    table.shells.push_back(ShellRoute{QString::fromLatin1(signedInShellKey),
                                      [](const RouterState &state) { return shellPage(state, "AppShell"); },
                                      signedInRoutes(std::move(onChat))});
    return table;
}

Page notFoundPage(const RouterState &state)
{
    return Page{
        PageKind::standard, state.pageKey, std::nullopt, ScreenSpec{QStringLiteral("NotFoundPage"), {}}, {}};
}

} // namespace quellory
