/*
 * Changes tasks in the loaded active and completed lists together with the repository, and keeps
 * saved bodies, counts and reminders in step. Create and update hand callbacks for apply, commit
 * and rollback to the optimistic runners, while delete and restore do those steps themselves.
 * Updates and recurrence changes of one task queue in a lane, so each starts from the result of
 * the one before; creates, deletes and restores take no lane. Much of the work resumes after a
 * suspension, so callbacks and continuations test an alive token before touching the lists.
 */
#include "features/tasks/public/task_mutations.h"

#include "features/tasks/mutations/recurrence_mutations.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/collection_providers.h"
#include "core/sync/outbox/optimistic_runners.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/task_json.h"
#include "features/tasks/domain/task_update_request.h"
#include "features/tasks/repository/task_mutation_helpers.h"
#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/log/log.h"

#include <QUuid>

#include <map>

namespace quellory {

// One lane of writes per task. A write takes a place at the end of its task's lane, waits for the
// place before it and releases its own when it goes (also by a failure).
class TaskWriteLanes : public std::enable_shared_from_this<TaskWriteLanes> {
public:
    // A place at the end of the task's lane: `previous` completes once the writes queued before it
    // are done; the next write may start when the place goes.
    class Place {
    public:
        // The old tail becomes this place's `previous` and its own future the new tail, so with
        // writes A, B and C to one task, B waits for A and C for B. `previous` must be read before
        // the tail is overwritten, or the place would wait for itself. The first place in a lane
        // gets a ready future and does not wait.
        Place(TaskWriteLanes &lanes, QString id) : m_lanes(lanes.shared_from_this()), m_id(std::move(id))
        {
            Lane &lane = m_lanes->m_lanes[m_id];
            previous = lane.places > 0 ? lane.tail : SharedFuture<>::ready();
            lane.tail = m_done.future();
            ++lane.places;
        }
        // A copied place would leave the lane twice and upset its count.
        Place(const Place &) = delete;
        Place &operator=(const Place &) = delete;
        ~Place() { m_lanes->leave(m_id, m_done); }

        SharedFuture<> previous;

    private:
        // Shared ownership, because the destructor still needs the lanes if their first owner has
        // gone while a write was suspended.
        std::shared_ptr<TaskWriteLanes> m_lanes;
        QString m_id;
        Completer<> m_done;
    };

private:
    // Exists only while `places` is above zero; `tail` is the future of the newest place.
    struct Lane {
        SharedFuture<> tail;
        int places = 0;
    };

    // Erases the lane with its last place, so the map holds only tasks with writes under way. The
    // count drops before `done` completes, so a write resumed by it finds the lane already up to
    // date.
    void leave(const QString &id, Completer<> &done)
    {
        if (const auto lane = m_lanes.find(id); lane != m_lanes.end() && --lane->second.places == 0)
            m_lanes.erase(lane);
        done.complete();
    }

    std::map<QString, Lane> m_lanes;
};

namespace {

const QString kFallbackFetchFailed = QStringLiteral("[TaskMutations] Fallback task fetch failed: ");
const QString kPermissionsDenied = QStringLiteral(
    "NotificationService: permissions denied, reminders saved but notifications will not fire until "
    "permissions are granted");
const QString kPermissionFailed = QStringLiteral("TaskMutations: notification permission failed: ");
const QString kTasksRoot = QStringLiteral("tasks");

// Returns a copy that callers may edit and hand back through applyLocalChange. A list without a
// value counts as empty.
template <typename T> DecodedList<T> loadedList(const CacheBackedNotifier<T> &notifier)
{
    const auto &state = notifier.state();
    return state.hasValue() ? state.value() : DecodedList<T>();
}

// Skips null entries, so the result can be shorter than the list.
template <typename T> QList<T> valuesOf(const DecodedList<T> &list)
{
    QList<T> values;
    for (const auto &item : list) {
        if (item)
            values.push_back(*item);
    }
    return values;
}

// Lets a commit or adopt step that has no work left still return a task to await.
QCoro::Task<> nothing()
{
    co_return;
}

template <typename T> QCoro::Task<T> ready(T value)
{
    co_return value;
}

} // namespace

const Provider<DropQueuedDelete> dropQueuedDeleteProvider(
    QStringLiteral("dropQueuedDeleteProvider"), [](Ref &) { return DropQueuedDelete(); }, KeepAlive::yes);

const StateProvider<SavedTaskBodies> savedTaskBodiesProvider(
    QStringLiteral("savedTaskBodiesProvider"), [](Ref &) { return SavedTaskBodies(); }, KeepAlive::yes);

// Stores the version with the description and delta of the same task, so the three belong
// together. An earlier entry for the id is overwritten without comparing versions.
void rememberSavedTaskBody(ProviderContainer &container, const Task &task)
{
    container.notifier(savedTaskBodiesProvider).update([&task](SavedTaskBodies bodies) {
        bodies[task.id] = SavedTaskBody{task.version, task.description, task.extras->descriptionDelta};
        return bodies;
    });
}

// Replaces the first entry with this id in place, or appends when there is none, so inserting a
// task that is already listed adds no duplicate.
void insertTaskInListState(CacheBackedNotifier<Task> &notifier, const Task &task)
{
    auto list = loadedList(notifier);
    const auto same =
        std::ranges::find_if(list, [&task](const auto &item) { return item && item->id == task.id; });
    auto entry = std::make_shared<const Task>(task);
    if (same == list.end())
        list.push_back(std::move(entry));
    else
        *same = std::move(entry);
    notifier.applyLocalChange(std::move(list));
}

// Never adds: an id that is not in the list leaves its contents as they were. Use
// insertTaskInListState where the task may be absent.
void replaceTaskInListState(CacheBackedNotifier<Task> &notifier, const Task &task)
{
    auto list = loadedList(notifier);
    const auto entry = std::make_shared<const Task>(task);
    for (auto &item : list) {
        if (item && item->id == task.id)
            item = entry;
    }
    notifier.applyLocalChange(std::move(list));
}

std::optional<Task> findTaskInListState(const CacheBackedNotifier<Task> &notifier, const QString &id)
{
    for (const auto &item : loadedList(notifier)) {
        if (item && item->id == id)
            return *item;
    }
    return std::nullopt;
}

// A move from project A to project B changes the counts of both, so the old and the new places are
// invalidated. An edit that leaves project, parent and goal alone, such as a new title, returns
// early.
void invalidateMovedTaskCounts(ProviderContainer &container, const Task &before, const Task &after)
{
    if (before.projectId == after.projectId && before.parentId == after.parentId &&
        before.extras->goalId == after.extras->goalId)
        return;
    invalidateTaskCountProviders(container, before.parentId, before.projectId, before.extras->goalId);
    invalidateTaskCountProviders(container, after.parentId, after.projectId, after.extras->goalId);
}

DateTime TaskMutations::now() const
{
    return DateTime::now(ref().scheduler().clock());
}

// `completed` names the list the task was found in, not its current completedAt, so apply, commit
// and rollback of one update address the same list.
void TaskMutations::replaceInList(bool completed, const Task &task)
{
    if (completed)
        container().notifier(completedTasksProvider).replace(task);
    else
        replaceTaskInListState(container().notifier(tasksProvider), task);
}

void TaskMutations::startSilentTaskListRefresh()
{
    detach(container().notifier(tasksProvider).silentRefresh(), QStringLiteral("TaskMutations"));
}

void TaskMutations::invalidateCountsOf(const Task &task)
{
    invalidateTaskCountProviders(container(), task.parentId, task.projectId, task.extras->goalId);
}

// Looks in the active list first, so that copy wins if both lists hold the id. The flag in the
// answer records which list it came from.
std::optional<CurrentTask> findLoadedTask(ProviderContainer &container, const QString &id)
{
    if (auto active = findTaskInListState(container.notifier(tasksProvider), id))
        return CurrentTask{false, std::move(*active)};
    if (auto completed = container.notifier(completedTasksProvider).findById(id))
        return CurrentTask{true, std::move(*completed)};
    return std::nullopt;
}

// Prefers the loaded copy and asks the repository only when neither list has the task; the flag
// then comes from completedAt. A failed fetch is logged and answered with none: update and delete
// stop there, while restoreVersion goes on without a current task. The fetch can suspend, so
// callers test their alive token afterwards.
QCoro::Task<std::optional<CurrentTask>> TaskMutations::loadCurrent(QString id)
{
    if (std::optional<CurrentTask> loaded = findLoadedTask(container(), id))
        co_return loaded;
    auto repository = container().read(taskRepositoryProvider);
    std::exception_ptr failure;
    try {
        Task fetched = co_await repository->getTask(id);
        const bool completed = fetched.completedAt.has_value();
        std::optional<CurrentTask> current = CurrentTask{completed, std::move(fetched)};
        co_return current;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(kFallbackFetchFailed + failureText(failure));
    co_return std::nullopt;
}

// An invalid request throws before any list is touched. The settings, repository and local task
// are fixed before the first suspension, and the step callbacks carry copies of what they need.
QCoro::Task<Task> TaskMutations::createTaskOptimistically(CreateTaskRequest request)
{
    if (auto invalid = validateCreateTaskRequest(request))
        throw *invalid;
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    // The id is written back into the request, so the local entry and the request sent carry the
    // same one, whether the caller chose it or it was made here.
    const QString id = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    request.id = id;
    const QList<Task> loaded = valuesOf(loadedList(container().notifier(tasksProvider)));
    // The sort order is worked out from the list before the new task is appended, so the task does
    // not count itself.
    const Task local =
        taskFromCreateRequest(request, id, now(), nextSubtaskSortOrder(loaded, request.parentId));

    const auto alive = aliveToken();
    OptimisticCreateSteps<Task> steps;
    steps.apply = [this, alive, local] {
        if (alive)
            appendTask(container().notifier(tasksProvider), local);
    };
    steps.commit = [this, alive, id, settings](Task created) {
        return alive ? commitCreated(id, std::move(created), settings) : nothing();
    };
    steps.send = [repository, request, local] { return repository->createTask(request, local); };
    steps.keepQueued = [local] { return ready(local); };
    // Takes out just this id instead of putting back a saved list, so changes made to other tasks
    // in the meantime survive.
    steps.rollback = [this, alive, id] {
        if (alive)
            removeTaskWhere(container().notifier(tasksProvider), id);
    };
    Task result = co_await runOptimisticCreate<Task>(std::move(steps));
    co_return result;
}

// The local entry goes before the created task is appended, so the list ends with one entry
// whether or not the two ids match. With equal ids, the other order would take out the new entry
// too.
QCoro::Task<> TaskMutations::commitCreated(QString localId, Task created, ReminderSettings settings)
{
    auto &tasks = container().notifier(tasksProvider);
    removeTaskWhere(tasks, localId);
    appendTask(tasks, created);
    invalidateCountsOf(created);
    co_await syncReminders(created, std::move(settings), true);
}

// Made on first use and through make_shared, because Place calls shared_from_this, which needs an
// owning shared_ptr.
TaskWriteLanes &TaskMutations::lanes()
{
    if (!m_lanes)
        m_lanes = std::make_shared<TaskWriteLanes>();
    return *m_lanes;
}

// Validation comes before the place, so an invalid request never joins the lane. The place is
// taken before the first suspension, which makes lane order the order of calls, and it lives in
// the coroutine frame, so it is released on return and on a throw alike.
QCoro::Task<std::optional<Task>> TaskMutations::updateTask(QString id, UpdateTaskRequest request)
{
    if (auto invalid = validateUpdateTaskRequest(request))
        throw *invalid;
    TaskWriteLanes::Place place(lanes(), id);
    // updateInLane reads the current task only after this wait, so it sees the version and fields
    // left by the write before it. Reading earlier would send an outdated version.
    co_await place.previous;
    std::optional<Task> result = co_await updateInLane(std::move(id), std::move(request));
    co_return result;
}

// Expects the caller to hold the task's lane place. Answers none when the task can't be loaded or
// this object has gone during the load.
QCoro::Task<std::optional<Task>> TaskMutations::updateInLane(QString id, UpdateTaskRequest request)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    const auto alive = aliveToken();
    const std::optional<CurrentTask> current = co_await loadCurrent(id);
    if (!alive || !current)
        co_return std::nullopt;
    // A version given by the caller wins. Otherwise the loaded one is sent: with the task at
    // version 7, the request expects 7.
    if (!request.expectedVersion)
        request.expectedVersion = current->task.version;
    const bool completed = current->completed;
    // `before` is the snapshot for rollback and for comparing counts; `optimistic` is the same
    // task with the request's changes applied.
    const Task before = current->task;
    const Task optimistic = applyTaskPatch(request, before, now());

    OptimisticUpdateSteps<Task> steps;
    // The copy also goes into the conflict slot when a caller has opened one for this id; without
    // a slot, only the list changes.
    steps.adopt = [this, alive, completed, id](Task copy) {
        if (alive) {
            if (const auto slot = m_conflictSlots.find(id); slot != m_conflictSlots.end())
                slot->second = copy;
            replaceInList(completed, copy);
        }
        return nothing();
    };
    steps.apply = [this, alive, completed, optimistic] {
        if (alive)
            replaceInList(completed, optimistic);
    };
    steps.commit = [this, alive, completed, before, settings](Task updated) {
        return alive ? commitUpdated(before, std::move(updated), completed, settings) : nothing();
    };
    steps.send = [repository, id, request] { return repository->updateTask(id, request); };
    // A queued update answers none, just like a task that could not be loaded, so callers can't
    // tell the two apart by the result.
    steps.keepQueued = [] { return ready(std::optional<Task>()); };
    steps.refetch = [repository, id] { return repository->getTask(id); };
    // Puts the whole task back, not single fields. Other updates and recurrence changes of this
    // task are still waiting in the lane, so none of them is undone by it.
    steps.rollback = [this, alive, completed, before] {
        if (alive)
            replaceInList(completed, before);
    };
    std::optional<Task> result = co_await runOptimisticUpdate<Task>(std::move(steps));
    co_return result;
}

// The empty slot tells the adopt step of an update to keep its copy here. Opening it again
// discards a copy already held.
void TaskMutations::openConflictSlot(const QString &id)
{
    m_conflictSlots[id] = std::nullopt;
}

// Gives the adopted copy, if any, and removes the slot, so later updates no longer store one. None
// means either that no slot was open or that nothing was adopted.
std::optional<Task> TaskMutations::closeConflictSlot(const QString &id)
{
    const auto slot = m_conflictSlots.find(id);
    if (slot == m_conflictSlots.end())
        return std::nullopt;
    std::optional<Task> copy = std::move(slot->second);
    m_conflictSlots.erase(slot);
    return copy;
}

// Records the saved body before the list changes, so code that reacts to the list finds the body
// of the same version.
QCoro::Task<> TaskMutations::commitUpdated(Task before, Task updated, bool completed,
                                           ReminderSettings settings)
{
    rememberSavedTaskBody(container(), updated);
    replaceInList(completed, updated);
    invalidateMovedTaskCounts(container(), before, updated);
    co_await syncReminders(updated, std::move(settings), true);
}

// Removes the task locally first, then sends the delete. A delete queued offline keeps the local
// removal and returns normally; another failure puts the task and its subtasks back and is
// rethrown.
QCoro::Task<> TaskMutations::deleteTask(QString id)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    const auto alive = aliveToken();
    const std::optional<CurrentTask> current = co_await loadCurrent(id);
    if (!alive || !current)
        co_return;

    auto &tasks = container().notifier(tasksProvider);
    // Holds the subtasks as they were, parentId included. The lifted copies go into the list, and
    // a failed delete writes these originals over them.
    std::vector<Task> children;
    for (const auto &item : loadedList(tasks)) {
        if (item && item->parentId == id)
            children.push_back(*item);
    }
    // The subtasks show as top-level tasks at once.
    for (const Task &child : children) {
        Task lifted = child;
        lifted.parentId.reset();
        replaceTaskInListState(tasks, lifted);
    }
    if (current->completed)
        container().notifier(completedTasksProvider).removeById(id);
    else
        removeTaskWhere(tasks, id);

    // Reminders are cleared before the request goes out; restoreAfterFailedDelete computes them
    // again if the delete fails.
    co_await updateTaskReminders(id, settings);
    std::exception_ptr failure;
    try {
        co_await repository->deleteTask(id, current->task.version);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || ApiError::isOfflineQueued(failure))
        co_return;
    if (failure) {
        co_await restoreAfterFailedDelete(*current, std::move(children), settings);
        std::rethrow_exception(failure);
    }
    // The refresh is started only when subtasks were lifted, and is not awaited.
    if (!children.empty())
        startSilentTaskListRefresh();
    invalidateCountsOf(current->task);
}

// The deleted task was taken out of its list and must be added again, while the subtasks stayed
// listed and are only replaced. Reminders are synced without a permission prompt.
QCoro::Task<> TaskMutations::restoreAfterFailedDelete(CurrentTask current, std::vector<Task> children,
                                                      ReminderSettings settings)
{
    auto &tasks = container().notifier(tasksProvider);
    if (current.completed)
        container().notifier(completedTasksProvider).upsert(current.task);
    else
        appendTask(tasks, current.task);
    for (const Task &child : children)
        replaceTaskInListState(tasks, child);
    co_await syncReminders(current.task, std::move(settings), false);
}

// Compares the restored completedAt with the list the task was in. A completed task restored to an
// open version leaves the completed list and is inserted in the active one; the opposite case goes
// the other way. When the state is unchanged the task is only replaced, so one missing from the
// active list stays missing.
void placeRestoredTask(ProviderContainer &container, const Task &restored, bool wasCompleted)
{
    const bool completedNow = restored.completedAt.has_value();
    auto &active = container.notifier(tasksProvider);
    auto &completed = container.notifier(completedTasksProvider);
    if (completedNow == wasCompleted) {
        if (completedNow)
            completed.replace(restored);
        else
            replaceTaskInListState(active, restored);
    } else if (wasCompleted) {
        completed.removeById(restored.id);
        insertTaskInListState(active, restored);
    } else {
        removeTaskWhere(active, restored.id);
        completed.upsert(restored);
    }
}

// Goes on even when the current task can't be loaded: it then counts as not completed, and no
// expected version is filled in. The restored task is returned even if this object has gone, but
// the lists are then left alone.
QCoro::Task<Task> TaskMutations::restoreVersion(QString taskId, qint64 version,
                                                std::optional<qint64> expectedVersion)
{
    auto repository = container().read(taskRepositoryProvider);
    const auto alive = aliveToken();
    const std::optional<CurrentTask> current = co_await loadCurrent(taskId);
    const bool wasCompleted = current && current->completed;
    if (!expectedVersion && current)
        expectedVersion = current->task.version;
    std::optional<Task> restored;
    std::exception_ptr refused;
    try {
        restored = co_await repository->restoreTaskVersion(taskId, version, expectedVersion);
    } catch (const ApiError &error) {
        // Only a conflict is held back for the refresh below; other errors leave at once. The
        // refresh has to wait until after the handler, because C++ allows no co_await inside a
        // catch block.
        if (error.statusCode != 409)
            throw;
        refused = std::current_exception();
    }
    if (refused) {
        // Read again before the conflict goes on, so the lists and the open editor show the
        // service's text by the time the caller reports it.
        ProviderContainer *lists = alive ? &container() : nullptr;
        co_await refreshTaskAfterConflict(
            repository,
            [lists, alive](const Task &task, bool completed) {
                if (alive && lists)
                    placeRestoredTask(*lists, task, completed);
            },
            taskId, wasCompleted);
        std::rethrow_exception(refused);
    }
    if (alive) {
        placeRestoredTask(container(), *restored, wasCompleted);
        invalidateCountsOf(*restored);
    }
    co_return *restored;
}

// First tries to drop a delete still waiting in the queue, and then takes the task from the cache
// without a service call. If nothing was dropped, or the cache has no copy, the repository
// restores it. Settings and providers are read before the first suspension, while the container is
// sure to be there.
QCoro::Task<Task> TaskMutations::restoreTask(QString id)
{
    const ReminderSettings settings = reminderSettingsSnapshot(container());
    auto repository = container().read(taskRepositoryProvider);
    auto dropQueuedDelete = container().read(dropQueuedDeleteProvider);
    const auto alive = aliveToken();

    std::optional<Task> restored;
    bool dropped = false;
    if (dropQueuedDelete)
        dropped = co_await dropQueuedDelete(kTasksRoot, id);
    if (dropped)
        restored = co_await repository->cachedTask(id);
    if (!restored)
        restored = co_await repository->restoreTask(id);
    const Task task = *restored;
    if (!alive)
        co_return task;

    // Upsert and insert, not replace, because a deleted task is usually in neither list; if it is
    // still there, no duplicate arises.
    if (task.completedAt)
        container().notifier(completedTasksProvider).upsert(task);
    else
        insertTaskInListState(container().notifier(tasksProvider), task);
    startSilentTaskListRefresh();
    invalidateCountsOf(task);
    co_await syncReminders(task, settings, false);
    co_return task;
}

// Computes the reminders the task wants now and hands them over even when there are none, so that
// reminders from an earlier state of the task can be retired.
QCoro::Task<> TaskMutations::syncReminders(Task task, ReminderSettings settings, bool askPermission)
{
    const auto alive = aliveToken();
    const auto projectsState = container().read(projectsProvider);
    const QList<Project> projects =
        projectsState.hasValue() ? valuesOf(projectsState.value()) : QList<Project>();
    const std::optional<QString> projectName = projectNameOfTask(task, projects);
    const DateTime current = now();
    std::vector<ScheduledReminder> reminders = taskReminders(task, settings.defaultOffsets, current, projectName);

    bool allowed = false;
    const auto service = container().read(notificationServiceProvider);
    const bool pushConfirmed = service && service->pushDeliveryConfirmed();
    // Permission is looked up only when there is something to schedule: not with reminders
    // switched off, an empty list or confirmed push delivery. In those cases `allowed` stays false
    // and the list is cleared below.
    if (settings.taskRemindersOn && !reminders.empty() && !pushConfirmed) {
        allowed = co_await ensureNotificationPermission(askPermission);
        if (!alive)
            co_return;
    }
    if (!allowed)
        reminders.clear();
    // Owns copies of the task and offsets, since the service may run the test after this coroutine
    // has ended.
    ShownKeepTest keep = [changed = std::optional<Task>(task), offsets = settings.defaultOffsets](
                             const ScheduledReminder &reminder, const DateTime &fireAt) {
        return taskStillWantsReminder(changed, offsets, reminder, fireAt);
    };
    co_await replaceReminders(task.id, std::move(reminders), settings.account, std::move(keep));
}

// Logs a failure instead of throwing it, so a reminder problem doesn't fail the create, update,
// delete or restore that awaits it. Without a service there is nothing to do.
QCoro::Task<> TaskMutations::replaceReminders(QString taskId, std::vector<ScheduledReminder> reminders,
                                              std::optional<NotificationAccount> account, ShownKeepTest keep)
{
    const auto service = container().read(notificationServiceProvider);
    if (!service)
        co_return;
    std::exception_ptr failure;
    try {
        co_await service->updateTaskReminders(taskId, std::move(reminders), std::move(account), std::move(keep));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QString::fromLatin1("TaskMutations: reminder update failed (") + taskId +
                QString::fromLatin1("): ") + failureText(failure));
}

// Clears a task's reminders by passing an empty list together with a test that keeps none; it
// computes no new ones.
QCoro::Task<> TaskMutations::updateTaskReminders(QString taskId, ReminderSettings settings)
{
    std::vector<ScheduledReminder> none;
    ShownKeepTest keepNothing = [](const ScheduledReminder &, const DateTime &) { return false; };
    co_await replaceReminders(std::move(taskId), std::move(none), std::move(settings.account), keepNothing);
}

// When asking, everything but a denial counts as allowed, so a missing permissions object,
// answered as unavailable, gives true. When only checking, the same missing object gives false. An
// exception is logged and counts as not allowed.
QCoro::Task<bool> TaskMutations::ensureNotificationPermission(bool ask)
{
    const auto permissions = container().read(notificationPermissionsProvider);
    bool allowed = false;
    std::exception_ptr failure;
    try {
        if (ask) {
            const NotificationPermission answer = co_await requestNotificationPermission(permissions);
            allowed = answer != NotificationPermission::denied;
        } else if (permissions) {
            allowed = co_await permissions->check();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(kPermissionFailed + failureText(failure));
    if (!allowed)
        logLine(kPermissionsDenied);
    co_return allowed;
}

const NotifierProvider<TaskMutations> taskMutationsProvider(QStringLiteral("taskMutationsProvider"),
                                                            KeepAlive::yes);

QCoro::Task<std::optional<Task>> TaskMutations::setRecurrence(QString taskId, SetRecurrenceRequest rule)
{
    return changeRecurrenceInLane(std::move(taskId), std::move(rule));
}

QCoro::Task<std::optional<Task>> TaskMutations::clearRecurrence(QString taskId)
{
    return changeRecurrenceInLane(std::move(taskId), std::nullopt);
}

// Shares the lane with updateTask, so a rule change and an edit of the same task never overlap. A
// `rule` of none means clear.
QCoro::Task<std::optional<Task>> TaskMutations::changeRecurrenceInLane(QString taskId,
                                                                       std::optional<SetRecurrenceRequest> rule)
{
    TaskWriteLanes::Place place(lanes(), taskId);
    co_await place.previous;
    // The `quellory::` prefix picks the free functions; the bare names would find this class's own
    // members.
    std::optional<Task> result = rule ? co_await quellory::setRecurrence(&container(), taskId, std::move(*rule))
                                      : co_await quellory::clearRecurrence(&container(), taskId);
    co_return result;
}

} // namespace quellory
