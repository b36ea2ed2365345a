#pragma once

#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace quellory {

// Spaces sync runs: at most one run per minimum interval, and every caller that asks while a run
// is pending or about to start waits on that same run. An immediate request skips the spacing;
// made during a run it causes exactly one rerun right after it.
class SyncTrigger {
public:
    using Action = std::function<QCoro::Task<>()>;
    static constexpr Duration defaultInterval = std::chrono::seconds(10);

    SyncTrigger(Scheduler &scheduler, Action action, Duration minInterval = defaultInterval);
    SyncTrigger(const SyncTrigger &) = delete;
    SyncTrigger &operator=(const SyncTrigger &) = delete;

    // Completes when the run that serves this request has ended. A run started directly for this
    // caller passes its failure on; shared waits complete either way.
    SharedFuture<> request(bool immediate = false);
    // Drops the pending run and the rerun; waiting callers resume at once.
    void cancel();
    // cancel, and forget when the last run ended.
    void reset();

    bool isRunning() const { return m_running; }
    bool hasPendingRun() const { return m_timer.isActive() || m_rerun; }

private:
    SharedFuture<> runNow();
    SharedFuture<> runPending();
    SharedFuture<> pendingFuture();
    void armTimer(Duration delay);
    void onTimer();
    void finishRun(std::uint64_t epoch);
    QCoro::Task<> runAction();
    static QCoro::Task<> completeAfter(SharedFuture<> run, Completer<> waiting);

    Scheduler &m_scheduler;
    Action m_action;
    Duration m_minInterval;
    std::optional<TimePoint> m_lastRunEnd;
    // Raised by reset: a run that started before it ends without touching the spacing.
    std::uint64_t m_epoch = 0;
    bool m_running = false;
    bool m_rerun = false;
    Timer m_timer;
    std::optional<Completer<>> m_pending;
    AliveFlag m_alive;
};

} // namespace quellory
