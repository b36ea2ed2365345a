#pragma once

// What a task row shows from other parts of the application, read for one task: whether it waits
// to sync, its parent, tags, subtask progress, and the project, area or Inbox its location chip
// names.

#include "core/model/organisation.h"
#include "core/store/collections/collection_descriptor.h"
#include "features/tasks/public/task_row_view.h"

#include "platform/providers/providers.h"

#include <QColor>

#include <functional>
#include <memory>
#include <vector>

#include <optional>

namespace quellory {

class ProviderContainer;

// A location's colour text read as hexadecimal once every "#" is removed; six digits are opaque,
// eight carry their alpha first; anything else gives no colour.
std::optional<QColor> locationChipColor(const std::optional<QString> &text);

// The chip's location: the project when it is known (with its area), else the given area when it
// is known, else the Inbox. So a task whose project is gone shows its area, or the Inbox.
TaskRowLocation resolveRowLocation(const std::optional<QString> &projectId, const std::optional<QString> &areaId,
                                   const DecodedList<Project> &projects, const DecodedList<AreaWithProjects> &areas);

TaskRowExtras gatherTaskRowExtras(ProviderContainer &container, const Task &task);

// Where the rows read their extras: the window's lists of projects, areas, tags, subtasks and
// unsynced changes. `watch` calls `changed` whenever one of them changes and holds its
// subscriptions in what it returns.
struct TaskRowExtrasSource {
    std::function<TaskRowExtras(const Task &task)> read;
    std::function<std::vector<std::shared_ptr<void>>(std::function<void()> changed)> watch;
};
// Unbound, the rows show only what the task itself holds (the Inbox for every location).
extern const Provider<TaskRowExtrasSource> taskRowExtrasSourceProvider;
// The source over the container's own providers, as a window binds it.
TaskRowExtrasSource providerTaskRowExtrasSource(ProviderContainer &container);

} // namespace quellory
