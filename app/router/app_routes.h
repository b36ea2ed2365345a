#pragma once

#include "platform/router/router.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// The navigator keys of the two shells, in the order the router tries them.
inline constexpr auto signedOutShellKey = "signedOutShell";
inline constexpr auto signedInShellKey = "signedInShell";
// The wrapper that every page under "/settings" puts around its screen: it counts covering pages
// while its page is the topmost one, which hides the compact layout's floating add button.
inline constexpr auto coveringPageScopeWrapper = "CoveringPageScope";

// The application's route table: the signed-out shell ("/", "/login", "/register", "/onboarding")
// inside WindowFrame and the signed-in shell inside AppShell. Screens are named as data with their
// arguments; path parameters arrive decoded, query parameters only where a route reads them.
// `onChat` runs each time "/chat" is redirected to "/tasks/today" (it may open the assistant panel).
RouteTable appRouteTable(std::function<void()> onChat);

// The router's error page: NotFoundPage in a standard page, outside both shells, without a name.
Page notFoundPage(const RouterState &state);

// The "day" query of a habit page: a real calendar date written YYYY-MM-DD, else none.
std::optional<QDate> parseHabitDay(const std::optional<QString> &text);

} // namespace quellory
