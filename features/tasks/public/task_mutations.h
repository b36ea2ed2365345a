#pragma once

// The service through which every screen changes a single task: the change shows in the task lists
// at once, goes to the service through the task repository, and is reconciled, kept (outbox) or
// rolled back by the answer. Its state is empty; it only offers operations.

#include "core/store/collections/cache_backed_notifier.h"
#include "features/tasks/completion/completion_tickets.h"
#include "features/tasks/public/task_reminders.h"
#include "features/tasks/public/task_repository.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace quellory {

class TaskWriteLanes;

// The rich body of a task as last saved, for telling a conflict's base copy its body.
struct SavedTaskBody {
    qint64 version = 0;
    std::optional<QString> description;
    std::optional<QString> descriptionDelta;
    friend bool operator==(const SavedTaskBody &, const SavedTaskBody &) = default;
};
using SavedTaskBodies = std::map<QString, SavedTaskBody>;

extern const StateProvider<SavedTaskBodies> savedTaskBodiesProvider;

// Withdraws a delete still waiting in the outbox (root, id); true when one was dropped. The window's
// root container binds it to OfflineQueueService::dropQueuedDelete; unbound, restores always ask the
// service.
using DropQueuedDelete = std::function<QCoro::Task<bool>(QString root, QString id)>;
extern const Provider<DropQueuedDelete> dropQueuedDeleteProvider;
void rememberSavedTaskBody(ProviderContainer &container, const Task &task);

// The outbox's replayed-actions stream (OfflineQueueService::replayedActions), bound by the window's
// root container; unbound or answering null, completions made offline are never settled by replays.
using ReplayedActionsSource = CompletionTickets::ReplaySource;
extern const Provider<ReplayedActionsSource> replayedActionsSourceProvider;

// Edits of a task list state; each publishes a new list (an unloaded state counts as empty).
// Replaces the first task of the id in place, or appends the task when the list lacks it.
void insertTaskInListState(CacheBackedNotifier<Task> &notifier, const Task &task);
// Replaces every task of the id; a task not in the list is not added.
void replaceTaskInListState(CacheBackedNotifier<Task> &notifier, const Task &task);
// The first task of the id; none without a loaded list.
std::optional<Task> findTaskInListState(const CacheBackedNotifier<Task> &notifier, const QString &id);

// A task after a restore of one of its versions: replaced in the list it stays in, or moved from
// the completed list to the end of the active one, or from the active list into the completed one,
// as its completion now and before (`wasCompleted`) say.
void placeRestoredTask(ProviderContainer &container, const Task &restored, bool wasCompleted);

// Invalidates the counts of the old and the new place when a task moved between projects, parents or
// goals; nothing when it stayed.
void invalidateMovedTaskCounts(ProviderContainer &container, const Task &before, const Task &after);

// A task found for a mutation: completed when it came from the completed lists or has a completedAt.
struct CurrentTask {
    bool completed = false;
    Task task;
};

// The task as the loaded lists hold it: the active list first, then the completed lists; none when
// no loaded list holds it.
std::optional<CurrentTask> findLoadedTask(ProviderContainer &container, const QString &id);

class TaskMutations final : public Notifier<std::monostate> {
public:
    // Registers the dispose step that stops listening to outbox replays.
    std::monostate build(Ref &ref) override;

    // The active list, then the completed lists, then the service. A failed fetch is logged and
    // answers none.
    QCoro::Task<std::optional<CurrentTask>> loadCurrent(QString id);

    // The created task, or the local one (kept in the list) when the create went to the outbox.
    QCoro::Task<Task> createTaskOptimistically(CreateTaskRequest request);
    // The task as the service returned it; none when the task is unknown or the change was queued.
    // Writes of one task (updates and repeat changes) run one after another: each starts once the
    // previous one has its answer, so it is stamped with the version that answer left.
    QCoro::Task<std::optional<Task>> updateTask(QString id, UpdateTaskRequest request);
    // While a task's conflict slot is open, the service's copy that a refused update (409) adopts is
    // also left in the slot, for the caller that turns the conflict into a copy of its own.
    void openConflictSlot(const QString &id);
    // The copy left in the slot (none when no conflict came); the slot closes.
    std::optional<Task> closeConflictSlot(const QString &id);
    QCoro::Task<> deleteTask(QString id);
    QCoro::Task<Task> restoreTask(QString id);
    // Puts the task back as its saved version number `version` was, against `expectedVersion` or, without
    // one, the version of the task as it is located now (none when it cannot be located). The result
    // goes into the list its completion names. A refusal because the task changed meanwhile (409)
    // first reads the task again into its list, then goes to the caller like every other failure.
    QCoro::Task<Task> restoreVersion(QString taskId, qint64 version, std::optional<qint64> expectedVersion);

    // Completes the task unless its completion started less than 1.5 s ago.
    QCoro::Task<> completeGuarded(QString taskId);
    // The reopened task (the local copy when the reopen was queued); none when the task is unknown.
    QCoro::Task<std::optional<Task>> reopenTask(QString taskId);
    // Reverses the last completion of the task: reopens a single task, steps a series back.
    QCoro::Task<> undoAdvance(QString taskId);

    // Optimistic changes of the repeat rule; the task as the service or the kept copy leaves it, none
    // when the task is unknown.
    QCoro::Task<std::optional<Task>> setRecurrence(QString taskId, SetRecurrenceRequest rule);
    QCoro::Task<std::optional<Task>> clearRecurrence(QString taskId);
    CompletionTickets &completionTickets();

    // Settles the tasks a service answer changed along with `parentId` (a completion, an un-advance,
    // a skipped occurrence): each goes to the open or the completed list its completedAt names, its
    // reminders follow, and the parent's subtask counts reload.
    QCoro::Task<> settleChangedSubtasks(QString parentId, std::vector<Task> subtasks);

    QCoro::Task<> syncReminders(Task task, ReminderSettings settings, bool askPermission);
    // Failures are logged and go no further.
    QCoro::Task<> replaceReminders(QString taskId, std::vector<ScheduledReminder> reminders,
                                   std::optional<NotificationAccount> account, ShownKeepTest keep);
    // Clears the task's local reminders.
    QCoro::Task<> updateTaskReminders(QString taskId, ReminderSettings settings);
    QCoro::Task<bool> ensureNotificationPermission(bool ask);

private:
    ProviderContainer &container() const { return ref().container(); }
    // Puts a task into the list it belongs to by `completed`.
    void replaceInList(bool completed, const Task &task);
    void startSilentTaskListRefresh();
    void invalidateCountsOf(const Task &task);
    DateTime now() const;

    QCoro::Task<> commitCreated(QString localId, Task created, ReminderSettings settings);
    QCoro::Task<> commitUpdated(Task before, Task updated, bool completed, ReminderSettings settings);
    QCoro::Task<> restoreAfterFailedDelete(CurrentTask current, std::vector<Task> children,
                                           ReminderSettings settings);

    QCoro::Task<> completeTask(QString id, CompletionTicketPtr ticket);
    QCoro::Task<> applyCompletionAnswer(Task before, TaskCompletionResult answer, CompletionTicketPtr ticket,
                                        ReminderSettings settings);
    QCoro::Task<> rollbackCompletion(Task task, ReminderSettings settings);
    // Moves each subtask to the list its completedAt names.
    QCoro::Task<> applySubtaskChanges(QString parentId, std::vector<Task> subtasks,
                                      ReminderSettings settings);

    TaskWriteLanes &lanes();
    QCoro::Task<std::optional<Task>> updateInLane(QString id, UpdateTaskRequest request);
    QCoro::Task<std::optional<Task>> changeRecurrenceInLane(QString taskId, std::optional<SetRecurrenceRequest> rule);

    // Shared so that a completion still running when the mutations go can give its ticket back.
    std::shared_ptr<CompletionTickets> m_tickets;
    std::map<QString, std::optional<Task>> m_conflictSlots;
    std::shared_ptr<TaskWriteLanes> m_lanes;
};

extern const NotifierProvider<TaskMutations> taskMutationsProvider;

} // namespace quellory
