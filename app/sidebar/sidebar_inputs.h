#pragma once

// The sidebar's inputs made from the organisation and task data as their providers hold them:
// the area tree, per-project progress and the saved filters.

#include "app/shell/qml/sidebar_model.h"
#include "core/model/organisation.h"
#include "platform/providers/async_value.h"

#include <map>
#include <memory>
#include <vector>

namespace quellory {

using SharedAreaList = std::vector<std::shared_ptr<const AreaWithProjects>>;
using SharedPinnedFilterList = std::vector<std::shared_ptr<const PinnedFilter>>;

// Loading only while nothing is known; an error wins over stale areas (the section offers a retry);
// otherwise the areas, also while they refresh.
SidebarAreaTree sidebarAreaTree(const AsyncValue<SharedAreaList> &state);

// The filters; none while loading or failed.
std::vector<SidebarSavedFilter> sidebarSavedFilters(const AsyncValue<SharedPinnedFilterList> &state);

// Per-project (completed, total) pairs of any counts record with those two fields.
template <typename Counts>
std::map<QString, SidebarProjectProgress> sidebarProgress(const std::map<QString, Counts> &counts)
{
    std::map<QString, SidebarProjectProgress> progress;
    for (const auto &[projectId, count] : counts)
        progress.emplace(projectId, SidebarProjectProgress{static_cast<int>(count.completed),
                                                           static_cast<int>(count.total)});
    return progress;
}

} // namespace quellory
