/*
 * Decides when the action may start and which callers share a run. request() starts a run, arms
 * m_timer for a later one or marks a rerun. runPending() empties m_pending before it starts the
 * run, so requests made from then on collect for the run after it.
 */
#include "core/sync/service/sync_trigger.h"

#include <exception>
#include <utility>

namespace quellory {

SyncTrigger::SyncTrigger(Scheduler &scheduler, Action action, Duration minInterval)
    : m_scheduler(scheduler), m_action(std::move(action)), m_minInterval(minInterval)
{
}

SharedFuture<> SyncTrigger::request(bool immediate)
{
    if (immediate) {
        m_timer.cancel();
        if (!m_running)
            return runPending();
        m_rerun = true;
        return pendingFuture();
    }
    if (m_timer.isActive() || m_rerun)
        return pendingFuture();

    std::optional<Duration> elapsed;
    if (m_lastRunEnd)
        elapsed = m_scheduler.now() - *m_lastRunEnd;
    if (!m_running && (!elapsed || *elapsed >= m_minInterval))
        return runNow();

    auto future = pendingFuture();
    // With a 10 s interval and the last run ended 4 s ago, the timer gets 6 s. During a run it
    // gets the full 10 s.
    armTimer(m_running || !elapsed ? m_minInterval : m_minInterval - *elapsed);
    return future;
}

void SyncTrigger::cancel()
{
    m_timer.cancel();
    m_rerun = false;
    // Taken out before it is completed, so a caller that resumes and asks again gets a new
    // completer.
    if (auto pending = std::exchange(m_pending, std::nullopt))
        pending->complete();
}

void SyncTrigger::reset()
{
    cancel();
    m_lastRunEnd.reset();
    ++m_epoch;
}

SharedFuture<> SyncTrigger::pendingFuture()
{
    if (!m_pending)
        m_pending.emplace();
    return m_pending->future();
}

void SyncTrigger::armTimer(Duration delay)
{
    m_timer = m_scheduler.singleShot(delay, [this] { onTimer(); });
}

void SyncTrigger::onTimer()
{
    m_timer = Timer();
    if (m_running) {
        // The current run may have missed what this caller wants: look again a full interval on.
        armTimer(m_minInterval);
        return;
    }
    runPending();
}

SharedFuture<> SyncTrigger::runPending()
{
    m_timer.cancel();
    auto waiting = std::exchange(m_pending, std::nullopt);
    auto run = runNow();
    if (waiting)
        SharedFuture<>(completeAfter(run, *waiting));
    return run;
}

QCoro::Task<> SyncTrigger::completeAfter(SharedFuture<> run, Completer<> waiting)
{
    try {
        co_await run;
    } catch (...) {
        // The caller that started the run sees the failure; shared waiters only learn it ended.
    }
    waiting.complete();
}

SharedFuture<> SyncTrigger::runNow()
{
    m_running = true;
    return SharedFuture<>(runAction());
}

QCoro::Task<> SyncTrigger::runAction()
{
    const auto alive = m_alive.token();
    const auto action = m_action;
    // Remembered at the start, so finishRun() can tell whether reset() came in between.
    const auto epoch = m_epoch;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive)
        finishRun(epoch);
    if (failure)
        std::rethrow_exception(failure);
}

void SyncTrigger::finishRun(std::uint64_t epoch)
{
    // Cleared for an outdated epoch too, because the run has ended either way and would otherwise
    // block later ones.
    m_running = false;
    if (epoch != m_epoch)
        return;
    m_lastRunEnd = m_scheduler.now();
    if (!m_rerun)
        return;
    m_rerun = false;
    const auto alive = m_alive.token();
    // Deferred because finishRun() is still inside runAction(), whose own future completes only
    // after this returns.
    m_scheduler.microtask([this, alive] {
        // A cancel or an immediate run in between has already dealt with the waiting callers.
        if (alive && !m_running && m_pending)
            runPending();
    });
}

} // namespace quellory
