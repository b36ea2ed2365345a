#pragma once

// Carries a task drop out: a date change through the task mutations, a move or a reorder through the
// task organizer. A reorder in a list shown in another sort first makes what is on screen the stored
// manual order. The drag session (one per window) says what is being dragged meanwhile.

#include "features/tasks/dragdrop/drag_drop.h"
#include "platform/providers/providers.h"
#include "ui/toast/failure_toast.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace quellory {

using TaskGroups = std::vector<std::vector<Task>>;

// What the place a drop lands in gives the coordinator.
struct DropContext {
    ErrorSnackbarTargets snackbar;
    // The groups the enclosing list screen shows, each in display order; unset: none.
    std::function<TaskGroups()> publishedGroups;
};

class DropCoordinator final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // For targets that take any payload (sidebar entries, calendar cells): a task goes to
    // handleTaskDrop without a list; blocks and sections answer false.
    QCoro::Task<bool> handleDrop(DropContext context, DropAction action, DragPayload payload);
    // The list key names the view whose sort applies ("today"); the target tasks are the target
    // list in display order. Failures show as an error toast.
    QCoro::Task<> handleTaskDrop(DropContext context, DropAction action, Task task,
                                 std::optional<QString> listKey, std::vector<Task> targetTasks);

    // Applies the action alone (no recomputation, no toast for failures: they are rethrown).
    QCoro::Task<> applyTaskDrop(DropAction action, Task task, std::vector<Task> targetTasks);
    // The published groups other than the target list, without the dragged task.
    static TaskGroups otherGroups(const TaskGroups &published, const std::vector<Task> &target,
                                  const QString &draggedId);
    // Whether the group's positions are not strictly increasing from row to row.
    static bool needsRenumbering(const std::vector<Task> &group);
};

extern const NotifierProvider<DropCoordinator> dropCoordinatorProvider;

// ---- The drag session

void startDragSession(ProviderContainer &container, const DragPayload &payload, QSizeF size);
void endDragSession(ProviderContainer &container);
// The payload being dragged, or none.
std::optional<DragPayload> currentDragPayload(ProviderContainer &container);

} // namespace quellory
