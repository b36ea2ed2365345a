#pragma once

// Small helpers around the window's router used by screens and notification handling.

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace quellory {

class Router;
class Scheduler;

inline constexpr auto kSplashWaitLimit = std::chrono::seconds(10);

enum class PopOrGoResult { popped, wentToFallback, nothing };

// Pops the current page when there is one to pop; otherwise goes to `fallback` (replacing the
// history) when one is given; otherwise leaves everything as it is.
PopOrGoResult popOrGo(Router &router, const std::optional<QString> &fallback);

// The path (without query) of the routed page whose key is `pageKey`: the page a view belongs to.
// For a shell's page key, the path of the topmost page shown in that shell.
// A key that is not in the router's history is a programming error: throws std::logic_error.
QString currentRouteLocation(const Router &router, const QString &pageKey);

// Completes once the router's path is not "/" (at once when it already is not), or silently after
// ten seconds; the caller re-checks the location either way. The location listener is removed in
// every case, also when the router goes away first.
QCoro::Task<> waitUntilPastSplash(Router &router, Scheduler &scheduler);

} // namespace quellory
