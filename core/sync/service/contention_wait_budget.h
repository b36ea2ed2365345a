#pragma once

#include "core/sync/service/sync_seams.h"
#include "platform/async/scheduler.h"

#include <chrono>
#include <functional>
#include <memory>

namespace quellory {

// The time one sync cycle may spend waiting out contention answers of the outbox replay. A wait
// that would go past it is not started: the replay stops and the cycle ends, so a long
// retry-after cannot hold every later sync request behind one cycle.
class ContentionWaitBudget : public std::enable_shared_from_this<ContentionWaitBudget> {
public:
    static constexpr Duration defaultCap = std::chrono::seconds(30);

    // `isCurrent` answers whether the cycle is still wanted after a wait.
    ContentionWaitBudget(Scheduler &scheduler, std::function<bool()> isCurrent, Duration cap = defaultCap);

    // The wait handed to the replay; keeps the budget alive while a wait runs.
    ReplayWait waitFunction();
    // True once a wait was refused for going past the cap.
    bool exhausted() const { return m_exhausted; }
    Duration spent() const { return m_spent; }
    Duration cap() const { return m_cap; }

private:
    static QCoro::Task<bool> wait(std::shared_ptr<ContentionWaitBudget> self, Duration delay);

    Scheduler &m_scheduler;
    std::function<bool()> m_isCurrent;
    Duration m_cap;
    Duration m_spent{0};
    bool m_exhausted = false;
};

} // namespace quellory
