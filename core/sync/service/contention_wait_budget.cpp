/*
 * Charges each contention wait against one cap shared by every wait function made from the same
 * budget, and answers whether the replay may go on.
 */
#include "core/sync/service/contention_wait_budget.h"

#include "platform/log/log.h"

#include <utility>

namespace quellory {

namespace {
qint64 wholeSeconds(Duration d)
{
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
}
} // namespace

ContentionWaitBudget::ContentionWaitBudget(Scheduler &scheduler, std::function<bool()> isCurrent,
                                           Duration cap)
    : m_scheduler(scheduler), m_isCurrent(std::move(isCurrent)), m_cap(cap)
{
}

ReplayWait ContentionWaitBudget::waitFunction()
{
    // Needs the budget to be owned by a shared_ptr, as shared_from_this throws otherwise.
    return [self = shared_from_this()](Duration delay) { return wait(self, delay); };
}

QCoro::Task<bool> ContentionWaitBudget::wait(std::shared_ptr<ContentionWaitBudget> self, Duration delay)
{
    // With 20 s of 30 s spent, a 10 s wait still fits but 15 s is refused, and after that even 1 s
    // is.
    if (self->m_exhausted || self->m_spent + delay > self->m_cap) {
        self->m_exhausted = true;
        logLine(
            QString::fromLatin1("[SyncService] Contention wait of %1 s would pass the cycle's %2 s limit; "
                                "stopping the cycle")
                .arg(wholeSeconds(delay))
                .arg(wholeSeconds(self->m_cap)));
        co_return false;
    }
    self->m_spent += delay;
    co_await self->m_scheduler.sleep(delay);
    // An empty callback counts as current.
    const bool current = !self->m_isCurrent || self->m_isCurrent();
    co_return current;
}

} // namespace quellory
