#pragma once

// The entries of a task's action menus: one builder for the rows' menu, the side panel and the task
// page's "More options", so keys, labels and the conditions of each entry are the same everywhere.
// Each place chooses its slots and runs the chosen entry by its key.

#include "core/model/tasks_notes.h"

#include <QDate>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace quellory {

struct TaskMenuEntry {
    QString key;
    QString icon; // a Material icon name
    QString label;
    bool destructive = false;
    friend bool operator==(const TaskMenuEntry &, const TaskMenuEntry &) = default;
};

using TaskMenuSlots = std::set<TaskMenuSlot>;

// The entries of the wanted slots whose conditions hold, in the menus' one order. `today` is needed
// whenever `schedule` is wanted; without it no day entries are listed.
std::vector<TaskMenuEntry> buildTaskMenuItems(const Task &task, const TaskMenuSlots &wanted,
                                              std::optional<QDate> today = std::nullopt);

// The slots of a task's "More options" menu: move, promote, duplicate, attachments (when asked),
// version history, connections (when asked) and delete.
TaskMenuSlots taskMoreMenuSlots(bool includeAttachments, bool includeConnections);

} // namespace quellory
