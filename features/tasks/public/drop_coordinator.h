#pragma once

// Carries a task drop out: a date change through the task mutations, a move or a reorder through the
// task organizer. A reorder in a list shown in another sort first makes what is on screen the stored
// manual order. The drag session (one per window) says what is being dragged meanwhile.

#include "features/tasks/public/drag_drop.h"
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

// A note dropped into a gap of a notes list: the list's scope (whose sort applies, "notes"), the
// group it lands in and the list's other groups, each in display order, and the note changes that
// carry the drop out (the notes feature's: a move to a place of a displayed list, and a renumbering
// of a whole group in its order).
struct NoteListDrop {
    QString listKey;
    std::vector<Note> target;
    std::vector<std::vector<Note>> others;
    std::function<QCoro::Task<>(Note note, int index, std::vector<Note> displayed)> moveTo;
    std::function<QCoro::Task<>(std::vector<Note> ordered)> renumber;
};

// Files a note dropped on a place (the inbox, an area, a project) there, through the notes feature's
// note changes. Seam: empty, and places refuse note drops, until the notes feature binds it.
using FileDroppedNote = std::function<QCoro::Task<>(Note note, DropDestination destination)>;
extern const Provider<FileDroppedNote> fileDroppedNoteProvider;

class DropCoordinator final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // For targets that take any payload (sidebar entries, calendar cells): a task goes to
    // handleTaskDrop without a list, a note moved to a place is filed there (fileDroppedNoteProvider);
    // blocks, sections and other note drops answer false.
    QCoro::Task<bool> handleDrop(DropContext context, DropAction action, DragPayload payload);
    // The list key names the view whose sort applies ("today"); the target tasks are the target
    // list in display order. Failures show as an error toast.
    QCoro::Task<> handleTaskDrop(DropContext context, DropAction action, Task task,
                                 std::optional<QString> listKey, std::vector<Task> targetTasks);

    // Moves the note to the drop's place. A list shown in another sort first takes the manual
    // sort, its other groups keeping their order on screen; a move the service refuses puts the sort
    // back. Failures show as an error toast.
    QCoro::Task<> handleNoteDrop(ErrorSnackbarTargets snackbar, ReorderTo action, Note note,
                                 NoteListDrop drop);

    // Applies the action alone (no recomputation, no toast for failures: they are rethrown).
    QCoro::Task<> applyTaskDrop(DropAction action, Task task, std::vector<Task> targetTasks);
    // The published groups other than the target list, without the dragged task.
    static TaskGroups otherGroups(const TaskGroups &published, const std::vector<Task> &target,
                                  const QString &draggedId);
    // Whether the group's positions are not strictly increasing from row to row.
    static bool needsRenumbering(const std::vector<Task> &group);
    static bool needsRenumbering(const std::vector<Note> &group);
};

extern const NotifierProvider<DropCoordinator> dropCoordinatorProvider;

// ---- The drag session

void startDragSession(ProviderContainer &container, const DragPayload &payload, QSizeF size);
void endDragSession(ProviderContainer &container);
// The payload being dragged, or none.
std::optional<DragPayload> currentDragPayload(ProviderContainer &container);

} // namespace quellory
