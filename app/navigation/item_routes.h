#pragma once

// Item pages reached from data (search results, links, notification payloads): the location is
// built with an encoded identifier and then checked against the route table, so an identifier
// that happens to name a fixed view ("today" under "/tasks/") never opens that view instead.

#include <QString>

#include <optional>

namespace quellory {

// True when `location` is routed to the route written as `pattern` (the first route of the
// application's table that matches it is that one).
bool landsOnRoute(const QString &location, const QString &pattern);

// entityRoutePath of the kind and identifier, refused (none) when it would open another page than
// the item's own.
std::optional<QString> itemPagePath(const QString &kind, const QString &identifier);

} // namespace quellory
