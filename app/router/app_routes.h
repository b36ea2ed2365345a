#pragma once

#include "platform/router/router.h"
#include "platform/router/screen_routes.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// The navigator keys of the two shells, in the order the router tries them.
inline constexpr auto signedOutShellKey = "signedOutShell";
inline constexpr auto signedInShellKey = "signedInShell";

// The application's route table: the signed-out shell ("/", "/login", "/register", "/onboarding")
// inside WindowFrame and the signed-in shell inside AppShell. Screens are named as data with their
// arguments; path parameters arrive decoded, query parameters only where a route reads them.
// `onChat` runs each time "/chat" is redirected to "/tasks/today" (it may open the assistant panel).
RouteTable appRouteTable(std::function<void()> onChat);

// The router's error page: NotFoundPage in a standard page, outside both shells, without a name.
Page notFoundPage(const RouterState &state);

} // namespace quellory
