/*
 * Carries out drop actions on tasks and notes and holds the drag session. A task drop runs from
 * handleDrop or handleTaskDrop through runDrop to applyTaskDrop, which sends dates to the task
 * mutations and moves to the organizer; a note reorder runs from handleNoteDrop through
 * runNoteDrop. When a positional drop lands in a list with another sort, the sort turns manual and
 * other groups whose positions do not rise are renumbered. The coroutines hold copies of the tasks
 * and notes but a plain pointer to the container, which must outlive them.
 */
#include "features/tasks/public/drop_coordinator.h"

#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/task_organizer.h"
#include "features/tasks/domain/task_update_request.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/note_sort.h"
#include "core/items/lists/task_days.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_mutations.h"
#include "features/tasks/public/task_reminders.h"
#include "platform/providers/seams.h"
#include "ui/audio/audio_providers.h"
#include "ui/toast/toast_controller.h"

#include <algorithm>
#include <exception>

namespace quellory {

namespace {

// Reads the calendar fields as they stand, so the caller converts to local time first.
QDate dayOf(const DateTime &local)
{
    return QDate(local.year(), local.month(), local.day());
}

UpdateTaskRequest allDayRequest(const Task &task, QDate day)
{
    UpdateTaskRequest request;
    // A date-only due date is the UTC midnight of its day.
    request.dueDate = DateTime::utc(day.year(), day.month(), day.day());
    request.hasDueTime = false;
    // A date-only task keeps neither a duration nor reminders; the request names them just when
    // the task has some to remove.
    if (task.extras->durationMinutes)
        request.clearDuration = true;
    // A list that is set but empty removes the reminders, which an unset field would not ask for.
    if (!task.extras->reminderOffsets.isEmpty())
        request.reminderOffsets = QList<qint64>();
    return request;
}

UpdateTaskRequest timedRequest(const Task &task, const DateTime &slot, const QList<qint64> &defaults)
{
    UpdateTaskRequest request;
    request.dueDate = slot;
    request.hasDueTime = true;
    // The defaults go to a task that gains a time and has no reminders of its own. A task moved
    // from 9:00 to 10:00 already had a time, so its emptied reminder list stays empty.
    if (!task.hasDueTime && task.extras->reminderOffsets.isEmpty() && !defaults.isEmpty())
        request.reminderOffsets = defaults;
    return request;
}

// Takes task and request by value, since references could be gone by the time the update finishes.
// A failed update throws out of the await, so no note is shown. The note is worked out from the
// task as it was before the update, together with the new day.
QCoro::Task<> updateThenNote(ProviderContainer *container, Task task, UpdateTaskRequest request, QDate day)
{
    co_await container->notifier(taskMutationsProvider).updateTask(task.id, request);
    if (const auto note = deadlineStaysOverdueNote(task, day, container->read(todayAnchorProvider)))
        container->notifier(toastControllerProvider).show(*note, ToastTone::info);
}

QCoro::Task<> moveToDestination(ProviderContainer *container, Task task, DropDestination destination)
{
    TaskOrganizer &organizer = container->notifier(taskOrganizationProvider);
    switch (destination.kind()) {
    case DropDestination::Kind::projectSection:
        // Within the same project this step is skipped and the section alone changes.
        if (task.projectId != destination.ownerId()) {
            // Another project: the project first, then the section, on the task as the first move
            // left it (its version has moved on).
            co_await organizer.moveTasksToProject({task}, destination.ownerId());
            // If the task can no longer be found, the copy from before the move is used.
            task = loadedTask(*container, task.id).value_or(task);
        }
        co_await container->notifier(taskOrganizationProvider).moveTaskToSection(task, destination.childId());
        break;
    case DropDestination::Kind::project:
        co_await organizer.moveTasksToProject({task}, destination.ownerId());
        break;
    case DropDestination::Kind::inbox:
        co_await organizer.moveTasksToProject({task}, std::nullopt);
        break;
    case DropDestination::Kind::area:
        co_await organizer.moveTaskToArea(task, destination.ownerId());
        break;
    case DropDestination::Kind::none:
    case DropDestination::Kind::documentBlock:
        break;
    }
}

QCoro::Task<> moveIntoSectionAt(ProviderContainer *container, Task task, MoveToDestinationAt action,
                                std::vector<Task> targetTasks)
{
    const DropDestination &destination = action.destination;
    // The index counts just for a task already in the section's project. A task of project A
    // dropped at index 2 in a section of project B takes the plain move below, which gets neither
    // the index nor the target tasks.
    if (destination.kind() == DropDestination::Kind::projectSection && task.projectId == destination.ownerId()) {
        co_await container->notifier(taskOrganizationProvider)
            .moveTaskToSectionAt(task, action.index, std::move(targetTasks), destination.childId());
        co_return;
    }
    // Elsewhere the index is not used.
    co_await moveToDestination(container, std::move(task), destination);
}

void tickSelection(ProviderContainer *container)
{
    // The haptics hook may be unset, and then nothing happens.
    if (const auto &tick = container->read(hapticsProvider).selection)
        tick();
}

// What one task drop needs, held by value so that runDrop owns its data across the awaits. When
// recompute is true, listKey must be set, because runDrop dereferences it.
struct DropRun {
    ProviderContainer *container = nullptr;
    DropAction action;
    Task task;
    std::optional<QString> listKey;
    std::vector<Task> targetTasks;
    // Filled just when recompute is true, and without the target list and the dragged task.
    TaskGroups others;
    bool recompute = false;
};

QCoro::Task<> runDrop(DropRun run)
{
    ProviderContainer *container = run.container;
    // The drop goes first: if it throws, no group is renumbered, the sort stays as it was and
    // there is no tick.
    co_await container->notifier(dropCoordinatorProvider).applyTaskDrop(run.action, run.task, run.targetTasks);
    if (run.recompute) {
        std::exception_ptr firstFailure;
        for (const std::vector<Task> &group : run.others) {
            if (group.size() < 2 || !DropCoordinator::needsRenumbering(group))
                continue;
            try {
                co_await container->notifier(taskOrganizationProvider).reorder(group, std::nullopt);
            } catch (...) {
                // One failed group does not stop the rest. The first failure is kept and thrown
                // again after the sort is set.
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
        // Comes after the renumbering, since a manual sort shown earlier would use positions that
        // do not yet match the order on screen. It is set even when a group failed.
        setTaskSort(*container, *run.listKey, TaskSortOption::manual);
        if (firstFailure)
            std::rethrow_exception(firstFailure);
    }
    tickSelection(container);
}

// What one note drop needs. The drop brings its own move and renumber calls, so runNoteDrop works
// without the task organizer.
struct NoteDropRun {
    ProviderContainer *container = nullptr;
    ReorderTo action;
    Note note;
    NoteListDrop drop;
};

QCoro::Task<> runNoteDrop(NoteDropRun run)
{
    ProviderContainer *container = run.container;
    NoteListDrop &drop = run.drop;
    // Every change is shown as it starts; the sort turns manual once the list holds the new positions.
    // A move refused by the service puts the sort back too, so the list shows what it showed before.
    const NoteSortOption sortBefore = storedNoteSort(container->read(listPreferencesProvider), drop.listKey);
    // sortBefore is read ahead of the first send, so it is still the sort to go back to. If it is
    // manual already, there is neither a renumbering nor a change of sort.
    const bool switchesToManual = sortBefore != NoteSortOption::manual;
    std::vector<QCoro::Task<>> sends;
    // The move must stay the first entry, because the loop below takes index 0 for it. A QCoro
    // task starts running when it is called, so the sends are under way before the first one is
    // awaited.
    sends.push_back(drop.moveTo(run.note, run.action.index, drop.target));
    if (switchesToManual) {
        for (const std::vector<Note> &group : drop.others) {
            if (group.size() >= 2 && DropCoordinator::needsRenumbering(group))
                sends.push_back(drop.renumber(group));
        }
        sends.push_back(container->notifier(listPreferencesProvider)
                            .set(noteSortKey(drop.listKey), enumName(NoteSortOption::manual)));
    }
    std::exception_ptr moveFailure;
    std::exception_ptr firstFailure;
    for (std::size_t i = 0; i < sends.size(); ++i) {
        try {
            // Every send is awaited, also after a failure, so this does not end while changes are
            // still running. The move's failure is kept apart because it alone puts the sort back,
            // while the first failure of all is the one thrown at the end.
            co_await std::move(sends[i]);
        } catch (...) {
            if (i == 0)
                moveFailure = std::current_exception();
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    // A failed renumbering leaves the manual sort in place. The container can be disposed while
    // the sends are awaited, so it is asked before it is used again.
    if (moveFailure && switchesToManual && !container->isDisposed())
        co_await container->notifier(listPreferencesProvider)
            .set(noteSortKey(drop.listKey), enumName(sortBefore));
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    tickSelection(container);
}

// Compares neighbours: 1, 5, 9 rises and answers false, while 1, 5, 5 and 1, 5, 3 answer true.
// Gaps do not matter, and a group with fewer than two rows answers false.
template <typename Item> bool positionsRepeatOrFall(const std::vector<Item> &group)
{
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (group[i].sortOrder <= group[i - 1].sortOrder)
            return true;
    }
    return false;
}

} // namespace

std::monostate DropCoordinator::build(Ref &)
{
    return {};
}

// Starts out as an empty function. As long as it stays empty, handleDrop answers false for a note
// and acceptsSidebarDrop refuses it.
const Provider<FileDroppedNote> fileDroppedNoteProvider(QStringLiteral("fileDroppedNoteProvider"),
                                                        [](Ref &) { return FileDroppedNote(); });
const SeamRegistration fileDroppedNoteSeam(fileDroppedNoteProvider, "s19");

// The answer tells whether the payload was taken on. A note needs a plain move and a filing
// function, so a note with a date action gives false.
QCoro::Task<bool> DropCoordinator::handleDrop(DropContext context, DropAction action, DragPayload payload)
{
    if (const auto *dragged = std::get_if<NoteDrag>(&payload.item)) {
        const auto *to = std::get_if<MoveToDestination>(&action);
        const FileDroppedNote file = ref().container().read(fileDroppedNoteProvider);
        if (!to || !file)
            co_return false;
        // The closure owns copies of the function, the note and the destination, so it does not
        // depend on the payload or the action.
        const GuardedAction guarded = [file, note = dragged->note, destination = to->destination] {
            return file(note, destination);
        };
        co_await ErrorSnackbar::guard(std::move(context.snackbar), guarded);
        co_return true;
    }
    const auto *task = std::get_if<TaskDrag>(&payload.item);
    if (!task)
        co_return false;
    // Without a list key the drop cannot change a sort.
    co_await handleTaskDrop(std::move(context), std::move(action), task->task, std::nullopt, {});
    co_return true;
}

QCoro::Task<> DropCoordinator::handleTaskDrop(DropContext context, DropAction action, Task task,
                                              std::optional<QString> listKey, std::vector<Task> targetTasks)
{
    ProviderContainer *container = &ref().container();
    // Worked out before the action is moved into the run, because it cannot be asked afterwards.
    const bool positional =
        std::holds_alternative<ReorderTo>(action) || std::holds_alternative<MoveToDestinationAt>(action);
    DropRun run{container, std::move(action), task, listKey, std::move(targetTasks), {}, false};
    // Date drops and plain moves leave the sort alone, as does a positional drop in a list that is
    // manual already.
    run.recompute = listKey && positional &&
                    container->read(taskSortOptionProvider(*listKey)) != TaskSortOption::manual;
    // Without published groups the others stay empty, yet the sort still turns manual. The target
    // tasks have been moved into the run, so they are read from there.
    if (run.recompute && context.publishedGroups)
        run.others = otherGroups(context.publishedGroups(), run.targetTasks, task.id);
    // Captures the run by copy and hands runDrop another copy, so a second call would start from
    // the same data.
    const GuardedAction guarded = [run] { return runDrop(run); };
    co_await ErrorSnackbar::guard(context.snackbar, guarded);
}

QCoro::Task<> DropCoordinator::applyTaskDrop(DropAction action, Task task, std::vector<Task> targetTasks)
{
    ProviderContainer *container = &ref().container();
    TaskOrganizer &organizer = container->notifier(taskOrganizationProvider);
    if (const auto *slot = std::get_if<SetAllDayDate>(&action)) {
        co_await updateThenNote(container, task, allDayRequest(task, slot->day), slot->day);
    } else if (const auto *timed = std::get_if<SetDateTime>(&action)) {
        const QList<qint64> defaults = container->read(defaultReminderOffsetsProvider);
        // The note needs the day the user sees, hence the local day of the slot: a late evening
        // slot can already be the next day in UTC.
        co_await updateThenNote(container, task, timedRequest(task, timed->slot, defaults),
                                dayOf(timed->slot.toLocal()));
    } else if (const auto *day = std::get_if<MoveToDay>(&action)) {
        co_await updateThenNote(container, task, dueDateMovedTo(task, day->day, taskDayTimeZone()), day->day);
    } else if (const auto *at = std::get_if<MoveToDestinationAt>(&action)) {
        co_await moveIntoSectionAt(container, task, *at, std::move(targetTasks));
    } else if (const auto *to = std::get_if<MoveToDestination>(&action)) {
        co_await moveToDestination(container, task, to->destination);
    } else if (const auto *reorder = std::get_if<ReorderTo>(&action)) {
        co_await organizer.reorderToIndex(task, reorder->index, std::move(targetTasks));
    }
}

// With groups [a, b] and [c, d], target [c, d] and dragged task a, the result is [[b]], which
// runDrop then skips for having a single row.
TaskGroups DropCoordinator::otherGroups(const TaskGroups &published, const std::vector<Task> &target,
                                        const QString &draggedId)
{
    const auto sharesATask = [&target](const std::vector<Task> &group) {
        return std::any_of(group.begin(), group.end(), [&target](const Task &task) {
            return std::any_of(target.begin(), target.end(), [&task](const Task &t) { return t.id == task.id; });
        });
    };
    TaskGroups others;
    for (const std::vector<Task> &group : published) {
        // The target is recognised by address or, when it is a separate copy as in handleTaskDrop,
        // by having the same size and a task in common.
        if (&group == &target || (group.size() == target.size() && sharesATask(group)))
            continue;
        std::vector<Task> without;
        for (const Task &task : group) {
            // The dragged task gets its place from the drop itself; left in here, it would be
            // renumbered along with its old group.
            if (task.id != draggedId)
                without.push_back(task);
        }
        others.push_back(std::move(without));
    }
    return others;
}

bool DropCoordinator::needsRenumbering(const std::vector<Task> &group)
{
    return positionsRepeatOrFall(group);
}

bool DropCoordinator::needsRenumbering(const std::vector<Note> &group)
{
    return positionsRepeatOrFall(group);
}

QCoro::Task<> DropCoordinator::handleNoteDrop(ErrorSnackbarTargets snackbar, ReorderTo action, Note note,
                                              NoteListDrop drop)
{
    const NoteDropRun run{&ref().container(), action, std::move(note), std::move(drop)};
    const GuardedAction guarded = [run] { return runNoteDrop(run); };
    co_await ErrorSnackbar::guard(std::move(snackbar), guarded);
}

const NotifierProvider<DropCoordinator> dropCoordinatorProvider(QStringLiteral("dropCoordinatorProvider"),
                                                                KeepAlive::yes);

// Replaces a session that is already set. The payload sits behind a shared pointer to const, so
// copies of the session share one payload that cannot change during the drag.
void startDragSession(ProviderContainer &container, const DragPayload &payload, QSizeF size)
{
    DragSession session;
    session.payload = std::visit(
        [](const auto &item) {
            using Item = std::decay_t<decltype(item)>;
            // The last branch stands for events, so a new payload type needs a branch of its own
            // or it would be reported as an event.
            if constexpr (std::is_same_v<Item, TaskDrag>)
                return DragPayloadKind::task;
            else if constexpr (std::is_same_v<Item, NoteDrag>)
                return DragPayloadKind::note;
            else if constexpr (std::is_same_v<Item, BlockDrag>)
                return DragPayloadKind::block;
            else if constexpr (std::is_same_v<Item, SectionDrag>)
                return DragPayloadKind::section;
            else
                return DragPayloadKind::event;
        },
        payload.item);
    session.itemId = payloadIdentity(payload);
    session.detail = std::make_shared<const DragPayload>(payload);
    session.size = size;
    container.notifier(dragSessionProvider).set(session);
}

void endDragSession(ProviderContainer &container)
{
    container.notifier(dragSessionProvider).set(std::nullopt);
}

// Returns a copy, which stays usable after endDragSession has cleared the session.
std::optional<DragPayload> currentDragPayload(ProviderContainer &container)
{
    const std::optional<DragSession> session = container.read(dragSessionProvider);
    if (!session || !session->detail)
        return std::nullopt;
    return *session->detail;
}

} // namespace quellory
