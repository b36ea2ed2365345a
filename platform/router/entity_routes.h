#pragma once

#include <QString>

#include <optional>

namespace quellory {

// The page of an item of `kind` ("task", "note", "person", "organization", "project", "area",
// "goal", "habit", "tag"; compared exactly). The identifier is percent-encoded as one path segment,
// so an id from a payload cannot reach another route or add a query. None for another kind or an
// empty identifier.
std::optional<QString> entityRoutePath(const QString &kind, const QString &identifier);
// entityRoutePath, or "/" when it gives none.
QString entityRoutePathOrRoot(const QString &kind, const QString &identifier);

} // namespace quellory
