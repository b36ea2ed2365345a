/*
 * Tests a location against the guard table in order; the first applying row that refuses decides
 * the redirect.
 */
#include "platform/router/route_guard.h"

namespace quellory {

bool RouteGuard::appliesTo(QStringView location) const
{
    // The slash in the prefix keeps a guard on "/area" away from "/areas".
    return location == path || (!exactOnly && location.startsWith(prefix()));
}

std::optional<QString> checkRouteGuards(const std::vector<RouteGuard> &guards, QStringView location)
{
    for (const RouteGuard &guard : guards) {
        if (guard.appliesTo(location) && !guard.allowed())
            return guard.redirectTo;
    }
    return std::nullopt;
}

} // namespace quellory
