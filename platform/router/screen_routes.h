#pragma once

// Routes as the application and its feature modules declare them: a path pattern, the screen it
// names (with the arguments read from the location) and the way its page opens.
#include "platform/router/router.h"

#include <QString>
#include <QVariantMap>

#include <functional>

namespace quellory {

// The wrapper that every page under "/settings" puts around its screen: it counts covering pages
// while its page is the topmost one, which hides the compact layout's floating add button.
inline constexpr auto coveringPageScopeWrapper = "CoveringPageScope";

// The screen's arguments, read from the router's state (path and query parameters).
using RouteArguments = std::function<QVariantMap(const RouterState &state)>;

// A page that slides in from the side.
Route standardRoute(QString pattern, QString screen, RouteArguments arguments = {});
// A page that replaces the one before at once.
Route instantRoute(QString pattern, QString screen, RouteArguments arguments = {});
// A page that rises over the one before.
Route riseInRoute(QString pattern, QString screen, RouteArguments arguments = {});
// A settings page: instant, and wrapped in the covering-page scope.
Route settingsRoute(QString pattern, QString screen, RouteArguments arguments = {});
// Sends `pattern` on to `target`, running `effect` (when set) each time it does.
Route redirectRoute(QString pattern, QString target, std::function<void()> effect = {});

// The path parameter `parameter` handed on under `name`.
RouteArguments pathParameterAs(QString parameter, QString name);
// The path parameter "id" handed on under `name`.
RouteArguments idAs(QString name);
// One fixed argument.
RouteArguments fixedArgument(QString name, QString value);

} // namespace quellory
