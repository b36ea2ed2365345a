#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quellory {

// One row of the feature-guard table: a feature's pages that lead elsewhere while it is off. It applies to
// its path and, unless exact-only, to every location below it (its path followed by "/"). `allowed` is called
// only when the row applies.
struct RouteGuard {
    QString path;
    bool exactOnly = false;
    std::function<bool()> allowed;
    QString redirectTo;

    QString prefix() const { return path + u'/'; }
    bool appliesTo(QStringView location) const;
};

// The redirect target of the first applying row whose predicate refuses; none when none refuses.
std::optional<QString> checkRouteGuards(const std::vector<RouteGuard> &guards, QStringView location);

} // namespace quellory
