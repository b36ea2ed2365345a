#pragma once

// One-shot triggers for quick add and the scratch pad's focus, and the quick-add composer's
// starting values taken from the screen the user is on.

#include "core/time/date_time.h"
#include "features/notes/scratch_pad/scratch_pad_focus.h"
#include "platform/providers/providers.h"

#include <QString>

#include <optional>

namespace quellory {

// Counters (0 at start) used as one-shot triggers: listeners act on every rise. The scratch pad's
// focus request is the notes feature's (scratchPadFocusRequestProvider).
extern const StateProvider<int> quickAddTaskTriggerProvider;

// Adds 1 to the counter and returns the value before.
int bumpTrigger(StateController<int> &counter);

struct QuickAddDefaults {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<DateTime> dueDate;
    // A section of the project (a board column's "Add task"); ignored without a project.
    std::optional<QString> sectionId;

    bool isEmpty() const { return !areaId && !projectId && !dueDate && !sectionId; }
    bool operator==(const QuickAddDefaults &) const = default;
};

// "/tasks/today" → due today; "/tasks/tomorrow" and "/tasks/next7days" → due tomorrow;
// "/projects/<id>…" → that project; "/areas/<id>…" → that area; anything else → empty.
// `today` is a local midnight.
QuickAddDefaults quickAddDefaultsForRoute(const QString &location, const DateTime &today);
// The same with today from the application clock.
QuickAddDefaults quickAddDefaultsForRoute(const QString &location);

} // namespace quellory
