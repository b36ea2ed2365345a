/*
 * Decides when a sync cycle may start and carries it out. The poll timer, focus changes,
 * connectivity, realtime names and direct callers all go through m_trigger, whose action is
 * poll(); poll() checks the gates, takes the requested names and hands them to runCycle(), which
 * replays, pulls, refreshes and saves the cursor in that order. Kinds changed by local writes take
 * a separate path through refreshKindLoop(). Long-running coroutines hold a generation token, and
 * stop() bumps the generation, so work resumed afterwards leaves the next session's state alone.
 * Requests made before attach() complete without a cycle.
 */
#include "core/sync/service/sync_service.h"

#include "core/sync/service/contention_wait_budget.h"
#include "platform/async/detach.h"
#include "platform/http/http_error.h"
#include "platform/log/log.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quellory {

namespace {

// Whole milliseconds; anything finer is cut off, not rounded.
qint64 milliseconds(Duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

QString joined(const QStringList &names)
{
    return names.join(QLatin1Char(','));
}

// Takes the feed by value because stop() drops the context while this detached task may still be
// waiting. Nobody awaits the result, so a failure is only logged.
QCoro::Task<> clearLegacyCursor(std::shared_ptr<SyncFeed> feed)
{
    try {
        co_await feed->clearLegacyCursor();
    } catch (const std::exception &error) {
        logLine(QString::fromLatin1("[Sync] Could not clear the old cursor: ") +
                QString::fromUtf8(error.what()));
    }
}

} // namespace

const QStringList &SyncService::syncedKinds()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const QStringList kinds{
        QStringLiteral("task"),         QStringLiteral("note"),   QStringLiteral("note_archived"),
        QStringLiteral("project"),      QStringLiteral("area"),   QStringLiteral("area_with_projects"),
        QStringLiteral("section"),      QStringLiteral("tag"),    QStringLiteral("entity_tag_association"),
        QStringLiteral("goal"),         QStringLiteral("habit"),  QStringLiteral("person"),
        QStringLiteral("organization"), QStringLiteral("filter"),
    };
    return kinds;
}

// The trigger only stores the lambda here. poll() first runs on a request, when the members
// declared after m_trigger exist too.
SyncService::SyncService(Scheduler &scheduler)
    : m_scheduler(scheduler), m_trigger(scheduler, [this] { return poll(); })
{
}

SyncService::~SyncService() = default;

std::optional<Duration> SyncService::pollInterval() const
{
    // m_pollInterval keeps its last value after pause() or stop(), so the timer decides whether
    // there is an interval to report.
    if (!m_pollTimer.isActive())
        return std::nullopt;
    return m_pollInterval;
}

void SyncService::attach(SyncContext context)
{
    m_context = std::move(context);
    if (m_context.listenChangedKinds)
        m_queueSubscription =
            m_context.listenChangedKinds([this](const QString &kind) { onQueueChangedKind(kind); });
    else
        m_queueSubscription.cancel();
    if (m_context.cache)
        m_context.cache->armFirstSyncGate();
    // When already started, the poll timer and the background and idle state carry on as they
    // were.
    if (m_started)
        return;

    m_started = true;
    if (!m_startedCompleter.isCompleted())
        m_startedCompleter.complete();
    m_backgrounded = false;
    // This only starts the timer. The first cycle of a session comes from the requestSync() that
    // followSignIn() makes after attach().
    schedulePoll();
    armIdleTimer();
    if (m_context.connectivity) {
        m_connectivitySubscription =
            m_context.connectivity->statusStream().listen([this](ConnectivityStatus status) {
                if (status == ConnectivityStatus::online && m_started && !m_backgrounded)
                    requestSync();
            });
    }
}

void SyncService::stop()
{
    // Comes first because m_trigger.reset() below releases waiting callers: a resumeCatchUp()
    // among them must find its token stale and leave the reminders alone.
    m_generation.bump();
    m_pollTimer.cancel();
    m_followUpTimer.cancel();
    m_trigger.reset();
    m_connectivitySubscription.cancel();
    m_queueSubscription.cancel();
    m_reRequestedKinds.clear();
    // A stale refreshKindLoop() returns without erasing its kind. Left in the set, that kind would
    // count as in flight in the next session and never be refreshed.
    m_inFlightKinds.clear();
    m_started = false;
    // A completed completer cannot announce the next start, so it is replaced. One that is still
    // open stays, and its waiters are served by the next attach().
    if (m_startedCompleter.isCompleted())
        m_startedCompleter = Completer<>();
    m_backgrounded = false;
    m_deepBackground = false;
    m_idle = false;
    m_mainWindowFocused = true;
    m_focusedWindows.clear();
    m_idleTimer.cancel();
    m_requestedTypes.clear();
    m_connected = false;
    // A stale poll() returns before it clears this flag, so it has to be cleared here or later
    // polls would be turned away.
    setSyncing(false);
    if (m_context.feed)
        detach(clearLegacyCursor(m_context.feed), QStringLiteral("SyncService"));
    m_context = SyncContext();
}

void SyncService::followSignIn(bool signedIn, const std::function<SyncContext()> &makeContext)
{
    if (!signedIn) {
        stop();
        return;
    }
    attach(makeContext());
    requestSync();
}

SharedFuture<> SyncService::requestSync(bool invalidateCalendarEvents)
{
    if (!m_started || m_backgrounded)
        return SharedFuture<>::ready();
    // Done before the request, because request() may start the cycle before it returns.
    if (invalidateCalendarEvents && m_context.invalidateCalendarEvents)
        m_context.invalidateCalendarEvents();
    return m_trigger.request();
}

QCoro::Task<> SyncService::syncNowForced()
{
    if (!m_started)
        co_return;
    // The service may be destroyed during the await; the token tells whether m_forced still exists
    // to be cleared.
    const auto alive = m_alive.token();
    // Lets poll() pass its check for m_backgrounded. The checks for a running cycle, connectivity
    // and sign-in still apply.
    m_forced = true;
    std::exception_ptr failure;
    try {
        auto run = m_trigger.request(true);
        co_await run;
    } catch (...) {
        // Held back so that m_forced is cleared on failure too, and only then passed on.
        failure = std::current_exception();
    }
    if (alive)
        m_forced = false;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SyncService::resumeCatchUp()
{
    // A sign-out meanwhile leaves the reminders to the next session.
    const auto generation = m_generation.token();
    // A copy of the pointer, so the reminders survive the awaits even if stop() drops the context.
    const auto reminders = m_context.reminders;
    if (reminders)
        reminders->prepareCatchUp();
    auto sync = requestSync();
    co_await sync;
    // poll() catches its own errors, so the reminders are rebuilt after a failed or skipped cycle
    // as well. The token is checked again after each await that follows.
    if (!generation || !reminders)
        co_return;
    co_await reminders->rescheduleTaskReminders();
    if (!generation)
        co_return;
    co_await reminders->refreshCurrentDay();
    if (!generation)
        co_return;
    co_await reminders->showOverdueAlerts();
}

QCoro::Task<> SyncService::onResume()
{
    m_mainWindowFocused = true;
    m_focusedWindows.clear();
    onFocus();
    if (!m_started)
        co_return;
    // The application was neither paused nor hidden, so the poll timer is still right and a spaced
    // request is enough.
    if (!m_backgrounded && !m_deepBackground) {
        auto sync = m_trigger.request();
        co_await sync;
        co_return;
    }
    // Both flags must be down before the next two calls read them: with m_deepBackground set the
    // timer would get 300 s instead of 30 s, and with m_backgrounded set requestSync() would
    // return without a cycle.
    m_backgrounded = false;
    m_deepBackground = false;
    schedulePoll();
    co_await resumeCatchUp();
}

void SyncService::pause()
{
    m_backgrounded = true;
    m_pollTimer.cancel();
    m_idleTimer.cancel();
    m_followUpTimer.cancel();
    // Waiting callers are released at once. A cycle that is already running goes on to its end.
    m_trigger.cancel();
}

void SyncService::onMainWindowInactive()
{
    m_mainWindowFocused = false;
    armIdleTimer();
}

void SyncService::enterDeepBackground()
{
    if (!m_started || m_backgrounded)
        return;
    // Unlike pause(), this keeps polling, only at the slow interval.
    m_deepBackground = true;
    m_followUpTimer.cancel();
    schedulePoll();
}

void SyncService::onWindowFocusChanged(const QString &windowId, bool focused)
{
    if (!focused) {
        m_focusedWindows.erase(windowId);
        armIdleTimer();
        return;
    }
    m_focusedWindows.insert(windowId);
    // Read before onFocus() clears it. Only the return from idle asks for a sync; moving between
    // windows while active does not.
    const bool wasIdle = m_idle;
    onFocus();
    if (wasIdle && m_started && !m_backgrounded)
        m_trigger.request();
}

void SyncService::onRealtimeInvalidation(std::set<QString> names)
{
    if (!m_started)
        return;
    // Without names there is nothing specific to refetch, so a full catch-up with reminders runs
    // instead.
    if (names.empty()) {
        detach(resumeCatchUp(), QStringLiteral("SyncService"));
        return;
    }
    // Names gather here until poll() takes them: "tag" and then "goal" arriving within one spacing
    // interval are refetched by the same cycle. While paused they wait for the cycle after the
    // resume.
    m_requestedTypes.merge(names);
    requestSync();
}

QCoro::Task<> SyncService::rescheduleTaskReminders()
{
    // The local copy keeps the reminders alive through the await; the two methods below do the
    // same.
    if (auto reminders = m_context.reminders)
        co_await reminders->rescheduleTaskReminders();
}

QCoro::Task<> SyncService::showOverdueAlerts()
{
    if (auto reminders = m_context.reminders)
        co_await reminders->showOverdueAlerts();
}

QCoro::Task<> SyncService::rescheduleEventRemindersNow()
{
    if (auto reminders = m_context.reminders)
        co_await reminders->rescheduleEventRemindersNow();
}

// Chooses the interval at the time of the call, so a change to m_idle or m_deepBackground takes
// effect only when this is called again. Each call starts a full new interval.
void SyncService::schedulePoll()
{
    m_pollTimer.cancel();
    m_pollInterval = m_deepBackground || m_idle ? slowPollInterval : activePollInterval;
    m_pollTimer = m_scheduler.periodic(*m_pollInterval, [this] { m_trigger.request(); });
}

void SyncService::armIdleTimer()
{
    // A countdown that is already running is left alone: a second loss of focus reported 100 s
    // after the first still leads to idle 300 s after the first.
    if (!m_started || m_backgrounded || m_deepBackground || m_idle || m_mainWindowFocused ||
        !m_focusedWindows.empty() || m_idleTimer.isActive())
        return;
    m_idleTimer = m_scheduler.singleShot(idleAfter, [this] {
        m_idleTimer = Timer();
        m_idle = true;
        schedulePoll();
    });
}

void SyncService::onFocus()
{
    m_idleTimer.cancel();
    // Without this return, every focus change would restart the poll timer and push the next poll
    // back.
    if (!m_idle)
        return;
    m_idle = false;
    if (m_started && !m_backgrounded && !m_deepBackground)
        schedulePoll();
}

void SyncService::armFollowUp(Duration delay)
{
    m_followUpTimer.cancel();
    m_followUpTimer = m_scheduler.singleShot(delay, [this] {
        m_followUpTimer = Timer();
        // Immediate, because a spaced request would wait out the trigger's 10 s and make the 2 s
        // and 10 ms delays pointless.
        m_trigger.request(true);
    });
}

bool SyncService::isSignedIn() const
{
    return !m_context.isSignedIn || m_context.isSignedIn();
}

void SyncService::setSyncing(bool syncing)
{
    // Listeners hear only real changes, so stopping an idle service sends nothing.
    if (m_syncing == syncing)
        return;
    m_syncing = syncing;
    m_syncingStream.add(syncing);
}

bool SyncService::isOffline() const
{
    return !m_context.connectivity ||
           m_context.connectivity->effectiveStatus() == ConnectivityStatus::offline;
}

void SyncService::markOffline()
{
    if (m_context.cache)
        m_context.cache->setSyncedKinds(false, {});
    // Makes the next successful pull count as a reconnection, which clears the refresher's retry
    // backoff in runCycle().
    m_connected = false;
}

void SyncService::restoreChangedTypes(const std::set<QString> &requested)
{
    // Adds to the set instead of replacing it, since new names may have arrived while the cycle
    // ran.
    m_requestedTypes.insert(requested.begin(), requested.end());
    markOffline();
}

QCoro::Task<> SyncService::poll()
{
    if (m_syncing || !m_started || (m_backgrounded && !m_forced))
        co_return;
    if (isOffline()) {
        markOffline();
        co_return;
    }
    if (!isSignedIn())
        co_return;

    // Set before the first await, so a poll() entered meanwhile turns back at the check above.
    setSyncing(true);
    const auto generation = m_generation.token();
    // Empties the set for names that arrive during the cycle. With "tag" taken and "goal" arriving
    // meanwhile, a failure leaves both for the next cycle.
    const auto requested = std::exchange(m_requestedTypes, {});
    QString failure;
    QString error;
    try {
        co_await runCycle(requested, generation);
    } catch (const HttpError &httpError) {
        error = httpError.toString();
        failure = QString::fromLatin1("[SyncService] Network error during sync: ") + error;
    } catch (const std::exception &otherError) {
        error = QString::fromUtf8(otherError.what());
        failure = QString::fromLatin1("SyncService: unexpected poll error: ") + error;
    } catch (...) {
        error = QString::fromLatin1("unknown error");
        failure = QString::fromLatin1("SyncService: unexpected poll error: ") + error;
    }
    // After a stop the stale cycle leaves the state to the next session.
    if (!generation)
        co_return;
    // Only a thrown error counts. A refresh that reports false is logged in runCycle() and leaves
    // this empty.
    m_lastCycleFailure = error;
    if (!failure.isEmpty()) {
        restoreChangedTypes(requested);
        logLine(failure);
    }
    setSyncing(false);
}

QCoro::Task<> SyncService::runCycle(std::set<QString> requested, GenerationToken generation)
{
    const auto isCurrent = [generation] { return bool(generation); };
    auto budget = std::make_shared<ContentionWaitBudget>(m_scheduler, isCurrent);
    const auto outbox = m_context.outbox;
    // Local writes go out before the pull, so that the pull reads a state that already includes
    // them.
    if (outbox)
        co_await outbox->replay(budget->waitFunction());
    if (!generation)
        co_return;
    if (budget->exhausted()) {
        // The outbox is still busy on the service: pulling now would read state our writes will
        // change. The requested names wait for the next cycle.
        m_requestedTypes.insert(requested.begin(), requested.end());
        co_return;
    }
    const auto feed = m_context.feed;
    const auto cache = m_context.cache;
    if (!feed || !cache)
        co_return;

    const TimePoint startedAt = m_scheduler.now();
    // Read before the pull and handed to saveCursor() later, so the cursor is tied to the cache as
    // it was when the pull began.
    const quint64 cacheGeneration = cache->generation();
    auto moves = outbox ? outbox->pendingAreaMoves() : std::map<QString, QString>();
    auto pulled = co_await feed->pull(std::move(moves), isCurrent);
    if (!pulled || !generation || !isSignedIn())
        co_return;
    const FeedPull pull = std::move(*pulled);

    const auto refresher = m_context.refresher;
    // True only for the first pull that succeeds after a start, an offline spell or a failed
    // cycle.
    if (!m_connected && refresher)
        refresher->clearRetryBackoff();
    m_connected = true;

    // If the pull names "tag" and the requests were "notes" and "goal", a caught-up pull refetches
    // "goal" and "tag"; one that is not caught up refetches "notes" as well.
    std::set<QString> names = pull.namesToRefetch;
    for (const auto &name : requested) {
        // A caught-up pull already brought the notes row by row.
        if (!(pull.caughtUp && name == QLatin1String("notes")))
            names.insert(name);
    }
    const Duration feedTime = m_scheduler.now() - startedAt;
    // Stays true without a refresher, so the cursor still advances.
    bool refreshed = true;
    if (refresher)
        refreshed = co_await refresher->refreshChangedTypes(pull, names);
    if (!generation)
        co_return;
    logCatchUp(pull, names, feedTime, m_scheduler.now() - startedAt);

    // The cursor moves only after the refresh. Saved earlier, it would pass over changes whose
    // refresh then failed.
    if (refreshed) {
        co_await feed->saveCursor(pull, cacheGeneration);
        if (!generation)
            co_return;
        cache->setSyncedKinds(true, pull.caughtUp ? syncedKinds() : QStringList());
        ++m_completedCycles;
        m_completedCyclesStream.add(m_completedCycles);
    } else {
        // Only the requested names need storing; the cursor has not moved past what the pull
        // itself reported.
        m_requestedTypes.insert(requested.begin(), requested.end());
        cache->setSyncedKinds(false, {});
        logLine(QString::fromLatin1(
            "[Sync] A refresh failed for a changed type; holding the cursor for the next cycle"));
    }
    if (pull.heldBack) {
        armFollowUp();
    } else if (refreshed && pull.morePages) {
        // Needs a successful refresh, because only then has the cursor been saved for the next
        // pull to go on from.
        logLine(QString::fromLatin1(
            "[Sync] More of the feed is left; the next pull goes on from the saved cursor"));
        armFollowUp(catchUpResumeDelay);
    }
    if (const auto reminders = m_context.reminders)
        co_await reminders->queueEventReminderReschedule();
}

void SyncService::logCatchUp(const FeedPull &pull, const std::set<QString> &refetched, Duration feedTime,
                             Duration totalTime) const
{
    if (pull.changedNames.empty() && refetched.empty())
        return;
    const QStringList refetchedList(refetched.begin(), refetched.end());
    logLine(QString::fromLatin1("[Sync] catch-up: feed %1ms, refresh %2ms; rows landed for %3; refetched %4")
                .arg(milliseconds(feedTime))
                .arg(milliseconds(totalTime - feedTime))
                .arg(joined(pull.typesLanded), joined(refetchedList)));
}

void SyncService::onQueueChangedKind(const QString &kind)
{
    // One loop per kind. Three more changes to "task" during its refresh add up to a single
    // further pass.
    if (m_inFlightKinds.contains(kind)) {
        m_reRequestedKinds.insert(kind);
        return;
    }
    m_inFlightKinds.insert(kind);
    detach(refreshKindLoop(kind, m_generation.token()), QStringLiteral("SyncService"));
}

QCoro::Task<> SyncService::refreshKindLoop(QString kind, GenerationToken generation)
{
    std::exception_ptr failure;
    try {
        do {
            // Cleared before the refresh, so a change that arrives during it sets the mark again
            // and brings another pass. Clearing it afterwards would lose that change.
            m_reRequestedKinds.erase(kind);
            const auto refresher = m_context.refresher;
            if (!refresher)
                break;
            co_await refresher->refreshFromCache(kind);
            if (!generation)
                co_return;
        } while (m_reRequestedKinds.contains(kind));
    } catch (...) {
        // Kept until the in-flight mark is gone; otherwise a failed kind would stay blocked.
        failure = std::current_exception();
    }
    // After a stop the sets belong to the next session, which may have its own loop for this kind;
    // erasing here would remove that loop's mark.
    if (!generation)
        co_return;
    m_inFlightKinds.erase(kind);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quellory
