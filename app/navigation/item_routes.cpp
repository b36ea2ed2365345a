#include "app/navigation/item_routes.h"

#include "app/router/app_routes.h"
#include "platform/router/entity_routes.h"
#include "platform/router/route_location.h"
#include "platform/router/route_pattern.h"

#include <vector>

namespace quellory {

namespace {

// The patterns of the application's routes in the order the router tries them.
const std::vector<RoutePattern> &routePatterns()
{
    static const std::vector<RoutePattern> patterns = [] {
        const RouteTable table = appRouteTable({});
        std::vector<RoutePattern> all;
        for (const ShellRoute &shell : table.shells)
            for (const Route &route : shell.routes)
                all.emplace_back(route.pattern);
        for (const Route &route : table.routes)
            all.emplace_back(route.pattern);
        return all;
    }();
    return patterns;
}

} // namespace

bool landsOnRoute(const QString &location, const QString &pattern)
{
    const auto parsed = RouteLocation::parse(location);
    if (!parsed)
        return false;
    for (const RoutePattern &candidate : routePatterns()) {
        if (candidate.match(parsed->segments))
            return candidate.text() == pattern;
    }
    return false;
}

std::optional<QString> itemPagePath(const QString &kind, const QString &identifier)
{
    const auto path = entityRoutePath(kind, identifier);
    if (!path)
        return std::nullopt;
    // The item's own pattern is its path with the encoded identifier put back as ":id".
    const QString pattern = path->left(path->lastIndexOf(u'/') + 1) + QStringLiteral(":id");
    if (!landsOnRoute(*path, pattern))
        return std::nullopt;
    return path;
}

} // namespace quellory
