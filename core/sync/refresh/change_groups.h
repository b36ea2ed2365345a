#pragma once

// Which provider groups a changed collection of the change feed affects.

#include "core/store/invalidation_groups.h"

#include <QString>

#include <set>
#include <vector>

namespace quellory {

// The groups of one collection name ("tasks", "habit_checkins", ...); none for an unknown name.
const std::vector<InvalidationGroup> &changeGroupsOf(const QString &collection);

// The union over several names, in the groups' declaration order.
template <typename Names> std::set<InvalidationGroup> changeGroupsOf(const Names &collections)
{
    std::set<InvalidationGroup> groups;
    for (const QString &name : collections) {
        const auto &ofName = changeGroupsOf(name);
        groups.insert(ofName.begin(), ofName.end());
    }
    return groups;
}

} // namespace quellory
