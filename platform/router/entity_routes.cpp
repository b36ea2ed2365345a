/*
 * Maps an item kind to a route pattern through a fixed table and lets buildLocation fill in the
 * identifier; the second function turns a missing answer into the root.
 */
#include "platform/router/entity_routes.h"

#include "platform/router/route_location.h"

#include <QHash>

namespace quellory {

std::optional<QString> entityRoutePath(const QString &kind, const QString &identifier)
{
    // These patterns must agree with the router's table, since the result is matched there as
    // plain text.
    static const QHash<QString, QString> patterns = {
        {QStringLiteral("task"), QStringLiteral("/tasks/:id")},
        {QStringLiteral("note"), QStringLiteral("/notes/:id")},
        {QStringLiteral("person"), QStringLiteral("/people/:id")},
        {QStringLiteral("organization"), QStringLiteral("/organizations/:id")},
        {QStringLiteral("project"), QStringLiteral("/projects/:id")},
        {QStringLiteral("area"), QStringLiteral("/areas/:id")},
        {QStringLiteral("goal"), QStringLiteral("/goals/:id")},
        {QStringLiteral("habit"), QStringLiteral("/habits/:id")},
        {QStringLiteral("tag"), QStringLiteral("/tags/:id")},
    };
    const auto pattern = patterns.constFind(kind);
    if (pattern == patterns.constEnd())
        return std::nullopt;
    // An empty identifier becomes none inside buildLocation. Kind "task" with identifier "a/b"
    // gives "/tasks/a%2Fb".
    return buildLocation(*pattern, {{QStringLiteral("id"), identifier}});
}

QString entityRoutePathOrRoot(const QString &kind, const QString &identifier)
{
    return entityRoutePath(kind, identifier).value_or(QStringLiteral("/"));
}

} // namespace quellory
