#pragma once

#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/realtime/realtime_client.h"
#include "core/sync/service/sync_seams.h"
#include "core/sync/service/sync_trigger.h"
#include "platform/async/alive_flag.h"
#include "platform/async/generation.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <set>

namespace quellory {

// What a signed-in session wires the sync service to. Every part may be missing: without a
// connectivity service no cycle runs; without an outbox the replay is skipped; without a feed or
// cache a cycle ends after the replay.
struct SyncContext {
    std::shared_ptr<ConnectivityService> connectivity;
    // Signed in: authenticated with a user and an access token. Unset means yes.
    std::function<bool()> isSignedIn;
    std::shared_ptr<SyncOutbox> outbox;
    std::shared_ptr<SyncFeed> feed;
    std::shared_ptr<SyncCacheState> cache;
    std::shared_ptr<ChangedTypesRefresher> refresher;
    std::shared_ptr<SyncReminders> reminders;
    // Subscribes to the outbox's stream of cache kinds changed by local writes.
    std::function<StreamSubscription(std::function<void(const QString &)>)> listenChangedKinds;
    // Marks the calendar event lists stale (the sync button asks for it).
    std::function<void()> invalidateCalendarEvents;
};

// Keeps the local store in step with the service, one cycle at a time: replay the outbox, pull the
// change feed, refresh what changed, save the cursor. Cycles come from a poll timer (30 s; 300 s
// when no window had focus for 5 minutes or the application is hidden) and from requests, all
// spaced by one SyncTrigger. One instance per window engine; the scheduler must outlive it.
class SyncService final : public RealtimeSyncTarget {
public:
    static constexpr Duration activePollInterval = std::chrono::seconds(30);
    static constexpr Duration slowPollInterval = std::chrono::seconds(300);
    static constexpr Duration idleAfter = std::chrono::seconds(300);
    static constexpr Duration followUpDelay = std::chrono::seconds(2);
    // Between the cycles that catch up a feed longer than one pull: the event loop runs in between.
    static constexpr Duration catchUpResumeDelay = std::chrono::milliseconds(10);

    // The kinds a caught-up pull vouches for.
    static const QStringList &syncedKinds();

    explicit SyncService(Scheduler &scheduler);
    ~SyncService() override;
    SyncService(const SyncService &) = delete;
    SyncService &operator=(const SyncService &) = delete;

    // Wires the service to a session and starts it; calling again refreshes the wiring only.
    void attach(SyncContext context);
    // Ends the session: all running work goes stale, timers stop, the wiring is dropped.
    void stop();
    // Follows the sign-in state: signed in attaches (with the context made now) and asks for a
    // sync; signed out stops.
    void followSignIn(bool signedIn, const std::function<SyncContext()> &makeContext);

    // One spaced sync; completes at once when not started or paused.
    SharedFuture<> requestSync(bool invalidateCalendarEvents = false);
    // An immediate sync that also runs while paused (wake-ups from the headless sync).
    QCoro::Task<> syncNowForced();
    // Sync, then rebuild the reminders of the current day.
    QCoro::Task<> resumeCatchUp();

    // Application lifecycle.
    QCoro::Task<> onResume();
    void pause();
    void onMainWindowInactive();
    void enterDeepBackground();
    // A secondary window gained or lost focus.
    void onWindowFocusChanged(const QString &windowId, bool focused);

    void onRealtimeInvalidation(std::set<QString> names) override;

    // Reminder pass-throughs; complete at once without reminders.
    QCoro::Task<> rescheduleTaskReminders();
    QCoro::Task<> showOverdueAlerts();
    QCoro::Task<> rescheduleEventRemindersNow();

    bool isStarted() const { return m_started; }
    // Completes when the service starts (again after a stop).
    SharedFuture<> started() const { return m_startedCompleter.future(); }
    bool isSyncing() const { return m_syncing; }
    Stream<bool> syncingChanges() const { return m_syncingStream; }
    int completedCycles() const { return m_completedCycles; }
    // Why the latest cycle failed (its error, as logged); empty when it ran through.
    const QString &lastCycleFailure() const { return m_lastCycleFailure; }
    Stream<int> completedCycleChanges() const { return m_completedCyclesStream; }
    bool isConnected() const { return m_connected; }
    // A cycle would be skipped: no connectivity service, or it reports offline.
    bool isOffline() const;
    bool isIdle() const { return m_idle; }
    bool isBackgrounded() const { return m_backgrounded; }
    bool isInDeepBackground() const { return m_deepBackground; }
    // The poll period in force, none while polling is off.
    std::optional<Duration> pollInterval() const;
    const std::set<QString> &requestedTypes() const { return m_requestedTypes; }

private:
    QCoro::Task<> poll();
    QCoro::Task<> runCycle(std::set<QString> requested, GenerationToken generation);
    QCoro::Task<> refreshKindLoop(QString kind, GenerationToken generation);
    void onQueueChangedKind(const QString &kind);
    void restoreChangedTypes(const std::set<QString> &requested);
    void markOffline();
    bool isSignedIn() const;
    void setSyncing(bool syncing);
    void schedulePoll();
    void armIdleTimer();
    void onFocus();
    void armFollowUp(Duration delay = followUpDelay);
    void logCatchUp(const FeedPull &pull, const std::set<QString> &refetched, Duration feedTime,
                    Duration totalTime) const;

    Scheduler &m_scheduler;
    SyncContext m_context;
    SyncTrigger m_trigger;
    Generation m_generation;
    std::set<QString> m_requestedTypes;
    bool m_connected = false;
    Timer m_pollTimer;
    std::optional<Duration> m_pollInterval;
    Timer m_followUpTimer;
    Timer m_idleTimer;
    StreamSubscription m_connectivitySubscription;
    StreamSubscription m_queueSubscription;
    bool m_started = false;
    bool m_backgrounded = false;
    bool m_deepBackground = false;
    bool m_idle = false;
    bool m_mainWindowFocused = true;
    std::set<QString> m_focusedWindows;
    bool m_forced = false;
    bool m_syncing = false;
    Stream<bool> m_syncingStream;
    int m_completedCycles = 0;
    QString m_lastCycleFailure;
    Stream<int> m_completedCyclesStream;
    Completer<> m_startedCompleter;
    std::set<QString> m_inFlightKinds;
    std::set<QString> m_reRequestedKinds;
    AliveFlag m_alive;
};

} // namespace quellory
