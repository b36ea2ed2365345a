#pragma once

// The list sorts of the task views: a sort option's order with the stored task order as tie-break.

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"

#include <memory>
#include <vector>

namespace quellory {

using TaskRef = std::shared_ptr<const Task>;

// The stored order: sortOrder ascending, then newer first, then id.
bool taskBeforeByPosition(const Task &a, const Task &b);
// A sorted copy; alphabetical sorts compare the titles as lists show them (each mention as "@" and
// its name), lower-cased, in code-unit order.
std::vector<TaskRef> sortTasksByOption(std::vector<TaskRef> tasks, TaskSortOption option);

} // namespace quellory
