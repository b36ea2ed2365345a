/*
 * Runs one sync within a time budget and reports how it ended. HeadlessSync::run tries a started
 * service first, then a wake call to another engine, and last a stand-alone session that syncWith
 * drives through sign-in check, outbox replay and feed pulls. waitAtMost bounds the waiting, not
 * the work: what is still going when the budget ends carries on unobserved. For that reason the
 * state lives in shared pointers held by the coroutines. Failures of the sync itself become an
 * outcome of kind failed.
 */
#include "core/sync/bridge/headless_sync.h"

#include "core/sync/service/sync_service.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

const QString kTag = QStringLiteral("HeadlessSync");
const QString kNotStarted = QStringLiteral("[HeadlessSync] the app did not start in time; no session?");
const QString kOutOfTime = QStringLiteral("[HeadlessSync] out of time; still running, cursor held");
const QString kFailed = QStringLiteral("[HeadlessSync] failed: ");
const QString kDisposeFailed = QStringLiteral("[HeadlessSync] dispose failed: ");
const QString kWakeFailed = QStringLiteral("[HeadlessSync] wake port failed: ");

// The outcome of waiting for a future at most a while: decided by whichever comes first.
struct Race {
    Completer<bool> finished;
    Timer timer;
    void decide(bool inTime, std::exception_ptr error = nullptr)
    {
        // Both sides may call this, and the first one wins. With a budget of 25 s and work that
        // ends after 30 s, the timer answers false at 25 s and the later result, even an error, is
        // dropped.
        if (finished.isCompleted())
            return;
        timer.cancel();
        if (error)
            finished.completeError(error);
        else
            finished.complete(inTime);
    }
};

// Catches the failure and passes it to the race, so it reaches the waiter instead of ending in the
// detached task. The shared race outlives a waiter that has already left.
QCoro::Task<> watch(SharedFuture<> future, std::shared_ptr<Race> race)
{
    std::exception_ptr error;
    try {
        co_await future;
    } catch (...) {
        error = std::current_exception();
    }
    race->decide(true, error);
}

// True when `future` completed within `budget`, false when the budget ran out first (the work goes
// on). Rethrows the future's failure.
QCoro::Task<bool> waitAtMost(Scheduler &scheduler, SharedFuture<> future, Duration budget)
{
    // Work that is already done counts as in time even with a zero budget, and needs no timer.
    if (future.isReady()) {
        future.check();
        co_return true;
    }
    auto race = std::make_shared<Race>();
    // Set before the watcher starts, so that decide has a timer to cancel however soon the future
    // completes.
    race->timer = scheduler.singleShot(budget, [race] { race->decide(false); });
    detach(watch(future, race), kTag);
    const SharedFuture<bool> outcome = race->finished.future();
    const bool inTime = co_await outcome;
    co_return inTime;
}

// The contention wait of the stand-alone replay: never past the deadline.
QCoro::Task<bool> waitBefore(Scheduler *scheduler, TimePoint deadline, Duration delay)
{
    // A wait that would end exactly at the deadline is refused: with 5 s left, a delay of 5 s
    // gives false at once, while 4 s is slept. The clock is read again afterwards because the
    // sleep may end late.
    if (scheduler->now() + delay >= deadline)
        co_return false;
    co_await scheduler->sleep(delay);
    co_return scheduler->now() < deadline;
}

QString landedLine(const FeedPull &pull)
{
    QString line = QStringLiteral("[HeadlessSync] landed ") + pull.typesLanded.join(QLatin1Char(','));
    if (!pull.namesToRefetch.empty()) {
        QStringList held(pull.namesToRefetch.begin(), pull.namesToRefetch.end());
        line += QStringLiteral(", held for ") + held.join(QLatin1Char(','));
    }
    return line;
}

using Outcome = HeadlessSyncOutcome;

// Steps after the set-up is open: go on only signed in and not offline; replay, pull, and save the
// cursor only when every pulled row could be applied here.
QCoro::Task<Outcome::Kind> syncWith(std::shared_ptr<StandaloneSyncSession> session, Scheduler *scheduler,
                                    TimePoint deadline)
{
    const bool signedIn = co_await session->isSignedIn();
    if (!signedIn)
        co_return Outcome::Kind::notSignedIn;
    if (session->connectivity() == ConnectivityStatus::offline)
        co_return Outcome::Kind::offline;
    co_await session->prepareCache();
    // Taken once the cache is prepared, as the reference for the whole run: when the cache moves
    // to another generation, isCurrent turns false and the results no longer count as belonging to
    // it.
    const quint64 generation = session->cacheGeneration();

    const ReplayWait wait = [scheduler, deadline](Duration delay) {
        return waitBefore(scheduler, deadline, delay);
    };
    // The replay comes first because it also loads the outbox, which pendingAreaMoves is read from
    // below.
    co_await session->outbox().replay(wait);

    const std::function<bool()> isCurrent = [session, scheduler, deadline, generation] {
        return session->cacheGeneration() == generation && scheduler->now() < deadline;
    };
    // A pull that stopped at its page limit is followed by the next one, from the cursor it saved,
    // until the feed is read to its end or the time is up.
    for (;;) {
        const std::optional<FeedPull> pull =
            co_await session->feed().pull(session->outbox().pendingAreaMoves(), isCurrent);
        if (!pull)
            co_return Outcome::Kind::synced;
        // With names left to refetch the cursor stays where it was, so a later sync reads the same
        // rows again. The loop must end then too, as another pull would start from that same
        // cursor. Running out of time here still gives synced.
        const bool saved = pull->namesToRefetch.empty();
        if (saved)
            co_await session->feed().saveCursor(*pull, generation);
        logLine(landedLine(*pull));
        if (!pull->morePages || !saved || !isCurrent())
            co_return Outcome::Kind::synced;
    }
}

// The budget stays 0 in this outcome; Shared::run fills it in.
Outcome failedWith(const QString &error)
{
    logLine(kFailed + error);
    return Outcome{Outcome::Kind::failed, error};
}

// Runs `work` into `outcome`, so that the wait for it can end before it does.
QCoro::Task<> runInto(QCoro::Task<Outcome> work, std::shared_ptr<Outcome> outcome)
{
    *outcome = co_await std::move(work);
}

QCoro::Task<> forcedCycle(SyncService &service)
{
    // The service leaves a cycle's error in lastCycleFailure, so it is turned into an exception
    // here for waitAtMost to pass on.
    co_await service.syncNowForced();
    if (!service.lastCycleFailure().isEmpty())
        throw std::runtime_error(service.lastCycleFailure().toStdString());
}

} // namespace

bool SyncServiceHost::isStarted() const
{
    return m_service.isStarted();
}

SharedFuture<> SyncServiceHost::started() const
{
    return m_service.started();
}

QCoro::Task<> SyncServiceHost::syncNowForced()
{
    return forcedCycle(m_service);
}

bool SyncServiceHost::isOffline() const
{
    return m_service.isOffline();
}

QString HeadlessSyncOutcome::notSyncedReason() const
{
    switch (kind) {
    case Kind::synced:
        return {};
    case Kind::notSignedIn:
        return QStringLiteral("nobody is signed in");
    case Kind::offline:
        return QStringLiteral("offline");
    // Whole seconds, rounded down: a budget of 1500 ms reads as "still running after 1 s".
    case Kind::stillRunning:
        return QStringLiteral("still running after %1 s")
            .arg(std::chrono::duration_cast<std::chrono::seconds>(budget).count());
    case Kind::failed:
        return failure;
    }
    return failure;
}

// The steps are static and take the shared pointer by value, so the options stay alive until a run
// ends, even when the HeadlessSync object is gone before.
struct HeadlessSync::Shared {
    HeadlessSyncOptions options;
    SharedFuture<Outcome> running;

    static QCoro::Task<Outcome> run(std::shared_ptr<Shared> self, Duration budget);
    static QCoro::Task<Outcome> runningService(std::shared_ptr<Shared> self, Duration budget);
    static QCoro::Task<Outcome> standalone(std::shared_ptr<Shared> self, TimePoint deadline);
};

HeadlessSync::HeadlessSync(HeadlessSyncOptions options) : m_shared(std::make_shared<Shared>())
{
    if (!options.scheduler || !options.host)
        throw std::invalid_argument("HeadlessSync needs a scheduler and a host");
    if (!options.ports)
        options.ports = &NamedPortRegistry::instance();
    m_shared->options = std::move(options);
}

SharedFuture<HeadlessSyncOutcome> HeadlessSync::run(Duration budget)
{
    // A joined run keeps the budget it was started with: run(5 s) during a run of 25 s returns the
    // 25 s run. Once that has completed, the next call starts afresh.
    if (!m_shared->running.isValid() || m_shared->running.isReady())
        m_shared->running = SharedFuture<Outcome>(Shared::run(m_shared, budget));
    return m_shared->running;
}

QCoro::Task<bool> HeadlessSync::onPushSync()
{
    const SharedFuture<Outcome> running = run(defaultBudget);
    co_await running;
    co_return true;
}

// Goes past `running`, so it neither joins a run in progress nor is joined by one, and its outcome
// keeps a budget of 0.
QCoro::Task<HeadlessSyncOutcome> HeadlessSync::standaloneSync(TimePoint deadline)
{
    return Shared::standalone(m_shared, deadline);
}

QCoro::Task<bool> HeadlessSync::wakeRunningSync(NamedPortRegistry &ports)
{
    try {
        const bool acknowledged = co_await NamedPortEndpoint::syncWake().call({}, ports);
        co_return acknowledged;
    } catch (const std::exception &error) {
        logLine(kWakeFailed + QString::fromUtf8(error.what()));
    }
    co_return false;
}

QCoro::Task<HeadlessSyncOutcome> HeadlessSync::Shared::run(std::shared_ptr<Shared> self, Duration budget)
{
    Scheduler &scheduler = *self->options.scheduler;
    HeadlessSyncHost &host = *self->options.host;
    if (!host.isStarted() && host.mayStart()) {
        const bool started = co_await waitAtMost(scheduler, host.started(), budget);
        // Without a started service the wake port and the stand-alone sync are still worth trying.
        if (!started)
            logLine(kNotStarted);
    }
    Outcome outcome;
    // Asked again because the service may have started during the wait, or may have been running
    // from the outset.
    if (host.isStarted()) {
        outcome = co_await runningService(self, budget);
    } else if (co_await wakeRunningSync(*self->options.ports)) {
        // The woken engine syncs on its own; this run does not see how that ends.
    } else {
        // Counted from here, after the wait for the service and the wake call, so the stand-alone
        // sync gets the full budget. With 25 s, a run can thus take 50 s plus the time of the wake
        // call.
        const TimePoint deadline = scheduler.now() + budget;
        auto landed = std::make_shared<Outcome>();
        // The deadline stops the work between its steps, while this wait also ends when a single
        // step hangs. `landed` is read only after the work has finished, since until then it may
        // still be written.
        const bool finished = co_await waitAtMost(
            scheduler, SharedFuture<>(runInto(standalone(self, deadline), landed)), budget);
        if (finished) {
            outcome = *landed;
        } else {
            logLine(kOutOfTime);
            outcome.kind = Outcome::Kind::stillRunning;
        }
    }
    outcome.budget = budget;
    co_return outcome;
}

QCoro::Task<HeadlessSyncOutcome> HeadlessSync::Shared::runningService(std::shared_ptr<Shared> self,
                                                                      Duration budget)
{
    HeadlessSyncHost &host = *self->options.host;
    // Asked before the sync, because a cycle skipped for lack of a connection would otherwise be
    // reported as synced.
    if (host.isOffline())
        co_return Outcome{Outcome::Kind::offline};
    std::exception_ptr failure;
    bool inTime = false;
    try {
        inTime = co_await waitAtMost(*self->options.scheduler, SharedFuture<>(host.syncNowForced()), budget);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return failedWith(exceptionMessage(failure));
    co_return Outcome{inTime ? Outcome::Kind::synced : Outcome::Kind::stillRunning};
}

QCoro::Task<HeadlessSyncOutcome> HeadlessSync::Shared::standalone(std::shared_ptr<Shared> self,
                                                                  TimePoint deadline)
{
    // No factory at all ends quietly as notSignedIn, whereas a factory that returns null is logged
    // and reported as failed.
    if (!self->options.standalone)
        co_return Outcome{Outcome::Kind::notSignedIn};
    std::shared_ptr<StandaloneSyncSession> session;
    std::exception_ptr failure;
    Outcome outcome;
    try {
        session = self->options.standalone();
        if (!session)
            throw std::runtime_error("no stand-alone set-up");
        co_await session->open();
        outcome.kind = co_await syncWith(session, self->options.scheduler, deadline);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        outcome = failedWith(exceptionMessage(failure));
    // From here on the session exists and is disposed even when open or the sync failed. This
    // happens outside the handler above because C++ does not allow co_await inside a catch block.
    // A failed dispose is logged and leaves the outcome as it was.
    if (!session)
        co_return outcome;
    std::exception_ptr disposeFailure;
    try {
        co_await session->dispose();
    } catch (...) {
        disposeFailure = std::current_exception();
    }
    if (disposeFailure)
        logLine(kDisposeFailed + exceptionMessage(disposeFailure));
    co_return outcome;
}

} // namespace quellory
