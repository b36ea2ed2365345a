/*
 * Turns the loaded tasks and habits and the fetched calendar events into lists of wanted
 * reminders, and reconciles each list with what is scheduled. Provider listeners and the sync
 * service's calls start the work; rebuilds go through enqueue() and run one after another, while
 * overdue checks run outside the queue and may overlap. A job takes an alive token and a session
 * context at its start. After a wait the token is tested before any member is touched, and the
 * context is tested again before results are applied, so work begun for one user does not land in
 * another's session.
 */
#include "features/reminders/reminder_coordinator.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/collection_providers.h"
#include "features/preferences/public/bool_preference.h"
#include "features/reminders/public/event_reminder_settings.h"
#include "features/reminders/public/event_reminders.h"
#include "features/reminders/habit_reminders.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/overdue_alerts.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/task_reminders.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

// Entries that hold no value are skipped, so the result can be shorter than `items` and its
// indexes need not match.
template <typename T> QList<T> valuesOf(const DecodedList<T> &items)
{
    QList<T> values;
    values.reserve(qsizetype(items.size()));
    for (const auto &item : items) {
        if (item)
            values.push_back(*item);
    }
    return values;
}

// A list without a value reads as empty. For projects that merely leaves the name out of a
// reminder's text; a caller for whom empty would mean "remove everything" has to test the state
// first, as habitJob() does.
template <typename T> QList<T> loadedValues(const AsyncValue<DecodedList<T>> &state)
{
    return state.hasValue() ? valuesOf(state.value()) : QList<T>();
}

// The loaded tasks with a due time, done or not: the only ones a task reminder or an overdue alert
// is about. Kept between changes, so a change of one task among thousands costs one look.
const Provider<TaskListSelection> timedTasksProvider(QStringLiteral("timedTasksProvider"), [](Ref &ref) {
    return TaskListSelection{selectKeptTasks(ref, [](const TaskRef &task, const TaskFilterInputs &) {
        return task->dueDate && task->hasDueTime;
    })};
});

} // namespace

std::vector<ScheduledReminder> wantedTaskReminders(const QList<Task> &tasks, const QList<qint64> &defaultOffsets,
                                                   const QList<Project> &projects, const DateTime &now)
{
    // Fire times first; the texts are written only for the reminders kept.
    struct Candidate {
        DateTime fireAt;
        // An index into the caller's list, so sorting candidates moves no tasks.
        qsizetype task;
        qint64 offset;
    };
    std::vector<Candidate> candidates;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const Task &task = tasks[i];
        for (const qint64 offset : taskReminderOffsets(task, defaultOffsets)) {
            // Relies on a due date being set for a task that has offsets; timedTasksProvider's
            // filter ensures it for taskJob(). A task due at 14:00 with offsets 10 and 60 gives
            // 13:50 and 13:00; at 13:00 sharp only 13:50 is kept, since a fire time equal to now
            // is not after it.
            const DateTime fireAt = task.dueDate->subtract(std::chrono::minutes(offset));
            if (fireAt.isAfter(now))
                candidates.push_back({fireAt, i, offset});
        }
    }
    // The cap counts reminders, not tasks: 40 tasks with two future offsets each make 80
    // candidates, of which the 60 earliest are kept. With 25 candidates the minimum is 25 and all
    // are sorted. Only the kept front part is ordered, and equal fire times come in no particular
    // order.
    const auto kept = std::min(candidates.size(), std::size_t(ReminderCoordinator::kTaskReminderCap));
    std::partial_sort(candidates.begin(), candidates.begin() + qsizetype(kept), candidates.end(),
                      [](const Candidate &a, const Candidate &b) { return a.fireAt.isBefore(b.fireAt); });
    QHash<QString, QString> projectNames;
    for (const Project &project : projects)
        projectNames.insert(project.id, project.name);
    std::vector<ScheduledReminder> wanted;
    wanted.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const Task &task = tasks[candidates[i].task];
        // Stays empty for a task without a project and for a project that is not in the list, for
        // instance because projects have not loaded yet.
        std::optional<QString> projectName;
        if (task.projectId && projectNames.contains(*task.projectId))
            projectName = projectNames.value(*task.projectId);
        wanted.push_back(taskReminderAt(task, candidates[i].offset, projectName));
    }
    return wanted;
}

// Following starts in a microtask, so no provider is listened to and no job is queued while the
// creator is still constructing this object. The token covers a coordinator destroyed before the
// microtask runs.
ReminderCoordinator::ReminderCoordinator(ProviderContainer &container, std::shared_ptr<NotificationService> service)
    : m_container(container), m_service(std::move(service))
{
    const AliveToken alive = m_alive.token();
    m_container.scheduler().microtask([this, alive] {
        if (!alive)
            return;
        followTaskList();
        followHabitList();
        followResume();
    });
}

void ReminderCoordinator::followResume()
{
    if (m_container.isDisposed())
        return;
    m_lifecycle.emplace(m_container.listen(appLifecycleStateProvider, [this](const auto &previous, const auto &next) {
        if (next != AppLifecycleState::resumed || previous == next)
            return;
        // The list is looked at when the timer fires, not at the resume. If it is loading then,
        // the check is skipped here and the task list listener makes it once the load ends.
        m_resumeCheck = m_container.scheduler().singleShot(kResumeOverdueDelay, [this] {
            const auto &tasks = tasksStateInPlace(m_container);
            if (tasks.hasValue() && !tasks.isLoading())
                detach(showOverdueAlerts(), QStringLiteral("ReminderCoordinator"));
        });
    }));
}

// The in-process display starts each run empty, and tasks reach the list by several roads (the
// first load, the change feed, the realtime stream): every newly loaded list is rebuilt from and
// checked for overdue tasks. An unchanged one costs the ledger one look at what is pending.
void ReminderCoordinator::followTaskList()
{
    if (m_container.isDisposed())
        return;
    const auto rebuildWhenLoaded = [this](const AsyncValue<DecodedList<Task>> &list) {
        if (!list.hasValue() || list.isLoading())
            return;
        detach(queueTaskReschedule(), QStringLiteral("ReminderCoordinator"));
        detach(showOverdueAlerts(), QStringLiteral("ReminderCoordinator"));
    };
    m_taskList.emplace(m_container.listen(tasksProvider, [rebuildWhenLoaded](const auto &, const auto &next) {
        rebuildWhenLoaded(next);
    }));
    // Held without a callback: the subscription keeps the selection alive between the jobs that
    // read it, and is in place before the first rebuild below.
    m_timedTasks.emplace(m_container.watch(timedTasksProvider));
    // The list may have loaded before the listener existed, and the listener reports later changes
    // only.
    rebuildWhenLoaded(tasksStateInPlace(m_container));
    // The settings that shape every task reminder: a change (not the first value) rebuilds them all.
    m_taskSwitch.emplace(m_container.listen(taskReminderNotificationsProvider, [this](const auto &, const auto &) {
        detach(queueTaskReschedule(), QStringLiteral("ReminderCoordinator"));
    }));
    m_defaultOffsets.emplace(
        m_container.listen(defaultReminderOffsetsProvider, [this](const auto &previous, const auto &next) {
            // A new list with the same offsets changes no fire time, so it queues nothing.
            if (previous != next)
                detach(queueTaskReschedule(), QStringLiteral("ReminderCoordinator"));
        }));
}

ReminderCoordinator::~ReminderCoordinator()
{
    dispose();
}

// Makes contexts taken so far stale: one taken at generation 0 fails stillCurrent() once the
// counter is 1. Running jobs are not interrupted; they stop at their next check.
void ReminderCoordinator::dispose()
{
    ++m_generation;
}

// The job is copied into the queue's closure and again into runJob()'s frame. If it is a coroutine
// lambda, its captures live in the function object, so that copy must last until the job has
// finished.
QCoro::Task<> ReminderCoordinator::enqueue(std::function<QCoro::Task<>()> job)
{
    co_await m_queue.enqueue([this, job] { return runJob(job); });
}

// A failure is reported and goes no further: the caller awaiting enqueue() sees a normal end, and
// the jobs behind it still run.
QCoro::Task<> ReminderCoordinator::runJob(std::function<QCoro::Task<>()> job)
{
    try {
        co_await job();
    } catch (...) {
        m_service->reporter().report(QStringLiteral("reschedule"), std::current_exception());
    }
}

// None unless a user with a non-empty id is signed in. The account inside may still be missing:
// showOverdueAlerts() then gives up, while the rebuild jobs pass it on as it is.
std::optional<ReminderCoordinator::SessionContext> ReminderCoordinator::sessionContext() const
{
    if (m_container.isDisposed())
        return std::nullopt;
    const AuthState &state = m_container.read(authStateProvider);
    if (!state.isSignedIn() || state.user->id.isEmpty())
        return std::nullopt;
    return SessionContext{m_service->currentAccount(), m_generation, state.user->id};
}

// Compares the generation and the user id, not the account, so the same user signed in again still
// counts as current. Disposal is tested before the read, and a read that throws counts as not
// current.
bool ReminderCoordinator::stillCurrent(const SessionContext &context) const
{
    if (context.generation != m_generation || m_container.isDisposed())
        return false;
    try {
        const AuthState &state = m_container.read(authStateProvider);
        return state.isSignedIn() && state.user->id == context.userId;
    } catch (...) {
        return false;
    }
}

// For task and habit jobs, whose local plan is also out of date once push delivery is confirmed
// while they work. Event jobs use stillCurrent() instead.
bool ReminderCoordinator::stillCurrentLocal(const SessionContext &context) const
{
    return !m_service->pushDeliveryConfirmed() && stillCurrent(context);
}

QCoro::Task<> ReminderCoordinator::queueTaskReschedule()
{
    co_await enqueue([this] { return taskJob(); });
}

QCoro::Task<> ReminderCoordinator::rescheduleTaskReminders()
{
    co_await queueTaskReschedule();
}

// The cases are tried in order: no session or confirmed push cancels the task reminders, a
// switched-off setting withdraws snoozed ones as well, and only then is a new plan made.
QCoro::Task<> ReminderCoordinator::taskJob()
{
    const auto alive = m_alive.token();
    const std::optional<SessionContext> context = sessionContext();
    if (!context || m_service->pushDeliveryConfirmed()) {
        co_await m_service->cancelKind(ReminderKind::task);
        co_return;
    }
    if (!m_container.read(taskReminderNotificationsProvider)) {
        co_await m_service->cancelKindAndDismiss(ReminderKind::task);
        // The coordinator may have been destroyed during the first wait, and m_service is its
        // member.
        if (alive)
            co_await m_service->cancelKindAndDismiss(ReminderKind::snooze);
        co_return;
    }
    const auto &tasks = tasksStateInPlace(m_container);
    // An unloaded list must not pass for an empty one: reconciling with no wanted reminders would
    // remove those already scheduled. The list's listener queues this job again after the load.
    if (tasks.isLoading() || !tasks.hasValue())
        co_return;
    const DateTime now = DateTime::now(m_container.scheduler().clock());
    std::vector<ScheduledReminder> wanted =
        wantedTaskReminders(valuesOf(m_container.read(timedTasksProvider).tasks),
                            m_container.read(defaultReminderOffsetsProvider),
                            loadedValues(m_container.read(projectsProvider)), now);
    const SessionContext bound = *context;
    // The check is called while the ledger works, possibly after this object is gone, so it
    // captures by value and tests `alive` before calling through `this`.
    co_await m_service->reconcileKind(ReminderKind::task, std::move(wanted), bound.account,
                                      [this, alive, bound] { return alive && stillCurrentLocal(bound); });
}

// The loaded keys are merged into m_alerted instead of replacing it. The user id is taken by value
// because the coroutine outlives the caller's expression.
QCoro::Task<> ReminderCoordinator::loadAlerted(QString userId)
{
    const auto alive = m_alive.token();
    const std::set<QString> loaded = co_await loadOverdueAlerts(m_container.read(sessionPreferencesProvider), userId);
    if (alive)
        m_alerted.insert(loaded.begin(), loaded.end());
}

// Not queued, so the task list listener, the resume timer and the sync service can have checks
// under way together. They share one load of the stored keys, and the stretch from selecting to
// marking has no wait in it.
QCoro::Task<> ReminderCoordinator::showOverdueAlerts()
{
    const auto alive = m_alive.token();
    const std::optional<SessionContext> context = sessionContext();
    if (!context || !context->account || !m_container.read(overdueTaskAlertsProvider))
        co_return;
    if (!m_alertedLoad)
        m_alertedLoad = SharedFuture<>(loadAlerted(context->userId));
    // A copy in this frame keeps the future usable even if the coordinator, and m_alertedLoad with
    // it, goes during the wait.
    const SharedFuture<> load = *m_alertedLoad;
    co_await load;
    if (!alive || !stillCurrent(*context))
        co_return;
    // Read after the wait, so the check works on the list as it is now.
    const auto &tasks = tasksStateInPlace(m_container);
    if (!tasks.hasValue())
        co_return;
    // From here to the save nothing waits, so two overlapping checks never alert one task twice.
    const std::size_t before = m_alerted.size();
    OverdueSelection selection = selectOverdueTasks(m_alerted, DateTime::now(m_container.scheduler().clock()),
                                                    valuesOf(m_container.read(timedTasksProvider).tasks));
    m_alerted = std::move(selection.kept);
    for (const Task &task : selection.overdue)
        m_alerted.insert(overdueAlertKey(task));
    // A smaller set is worth saving even with nothing to alert. With 3 keys before, 2 kept and no
    // overdue task, 2 >= 3 is false: the shorter set is saved and the next test returns without an
    // alert. With all 3 kept, nothing is written.
    if (selection.overdue.isEmpty() && m_alerted.size() >= before)
        co_return;
    const SessionContext bound = *context;
    // Saved before the alert is shown, so an exit between the two loses that alert instead of
    // repeating it on the next run.
    co_await saveOverdueAlerts(m_container.read(sessionPreferencesProvider), bound.userId, m_alerted,
                               [this, alive, bound] { return alive && stillCurrent(bound); });
    if (selection.overdue.isEmpty() || !alive || !stillCurrent(bound))
        co_return;
    // The newly overdue tasks share a single alert under one key.
    const OverdueAlertText text = overdueAlertText(selection.overdue);
    co_await m_service->showNow(bound.account, text.title, text.body,
                                QString::fromLatin1(NotificationService::kOverdueAlertKey), text.payload);
}

// Changing the event settings re-plans at once; a sync cycle's run waits out the throttle.
QCoro::Task<> ReminderCoordinator::rescheduleEventRemindersNow()
{
    co_await queueEventReschedule(true);
}

QCoro::Task<> ReminderCoordinator::queueEventReminderReschedule()
{
    co_await queueEventReschedule(false);
}

QCoro::Task<> ReminderCoordinator::queueEventReschedule(bool forced)
{
    co_await enqueue([this, forced] { return eventJob(forced); });
}

// Event reminders are always local, also while the service delivers the others by push.
QCoro::Task<> ReminderCoordinator::eventJob(bool forced)
{
    const auto alive = m_alive.token();
    const std::optional<SessionContext> context = sessionContext();
    if (!context) {
        co_await m_service->cancelKind(ReminderKind::event);
        co_return;
    }
    if (!m_container.read(eventReminderNotificationsProvider)) {
        // The answer is awaited before `alive` is evaluated, so the token is tested after the wait
        // and before m_service is used again. With no event reminders there is nothing to
        // withdraw.
        if (co_await m_service->hasEventReminders() && alive)
            co_await m_service->cancelKindAndDismiss(ReminderKind::event);
        co_return;
    }
    const DateTime now = DateTime::now(m_container.scheduler().clock());
    // The first run has no earlier time to compare with and passes. A forced run skips the
    // comparison.
    if (!forced && m_lastEventReschedule && now.difference(*m_lastEventReschedule) < kEventReminderThrottle)
        co_return;
    // Set before the fetch and for forced runs too, so a settings change or a failed fetch also
    // restarts the wait for unforced runs.
    m_lastEventReschedule = now;
    const int offset = m_container.read(eventReminderOffsetProvider);
    // The week starts on the user's local day: 22:30 UTC in a zone two hours ahead is already
    // 00:30 of the next date.
    const QDate today = now.toLocal().toQDateTime().date();
    std::vector<GoogleCalendarEvent> events;
    std::exception_ptr failure;
    try {
        events = co_await m_container.read(weekEventsProvider)(today, today.addDays(7));
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed fetch is logged here and does not reach runJob()'s report. Returning before the
    // reconcile leaves the scheduled event reminders as they were, where an empty list would have
    // cleared them. No member is used, so this can precede the `alive` test.
    if (failure) {
        logLine(QStringLiteral("[Sync] event reminder reschedule fetch failed: ") + exceptionMessage(failure));
        co_return;
    }
    if (!alive)
        co_return;
    const SessionContext bound = *context;
    // `now` dates from before the fetch. The check ignores push delivery, since confirmed push
    // does not replace event reminders.
    co_await m_service->reconcileKind(ReminderKind::event, eventReminders(events, offset, now), bound.account,
                                      [this, alive, bound] { return alive && stillCurrent(bound); });
}

void ReminderCoordinator::prepareCatchUp() {}

// Today's figures of the habits (checked in, skipped, period complete) decide which reminders
// repeat and which are held back, so the day's rebuild starts from them.
QCoro::Task<> ReminderCoordinator::refreshCurrentDay()
{
    co_await queueHabitReschedule();
}

// Every newly loaded habit list, and switching habit tracking, rebuilds the habit reminders.
void ReminderCoordinator::followHabitList()
{
    if (m_container.isDisposed())
        return;
    m_habitList.emplace(m_container.listen(habitsProvider, [this](const auto &, const auto &next) {
        if (next.hasValue() && !next.isLoading())
            detach(queueHabitReschedule(), QStringLiteral("ReminderCoordinator"));
    }));
    m_habitSwitch.emplace(m_container.listen(habitTrackingSwitchProvider, [this](const auto &, const auto &) {
        detach(queueHabitReschedule(), QStringLiteral("ReminderCoordinator"));
    }));
    // Habits loaded before the listener was added would otherwise wait for their next change.
    const auto &habits = m_container.read(habitsProvider);
    if (habits.hasValue() && !habits.isLoading())
        detach(queueHabitReschedule(), QStringLiteral("ReminderCoordinator"));
}

QCoro::Task<> ReminderCoordinator::queueHabitReschedule()
{
    co_await enqueue([this] { return habitJob(); });
}

// Follows taskJob()'s order of cases, but a switched-off setting leaves snoozed reminders alone.
// Up to the reconcile this path has no wait, so the session, the switch and the habits are read at
// one moment.
QCoro::Task<> ReminderCoordinator::habitJob()
{
    const auto alive = m_alive.token();
    const std::optional<SessionContext> context = sessionContext();
    if (!context || m_service->pushDeliveryConfirmed()) {
        co_await m_service->cancelKind(ReminderKind::habit);
        co_return;
    }
    if (!m_container.read(habitTrackingSwitchProvider)) {
        co_await m_service->cancelKindAndDismiss(ReminderKind::habit);
        co_return;
    }
    const auto &habits = m_container.read(habitsProvider);
    // As with tasks, a list still loading leaves the scheduled reminders untouched until its
    // listener queues the job again.
    if (habits.isLoading() || !habits.hasValue())
        co_return;
    std::vector<ScheduledReminder> wanted =
        wantedHabitReminders(loadedValues(habits), DateTime::now(m_container.scheduler().clock()));
    const SessionContext bound = *context;
    co_await m_service->reconcileKind(ReminderKind::habit, std::move(wanted), bound.account,
                                      [this, alive, bound] { return alive && stillCurrentLocal(bound); });
}

} // namespace quellory
