#include "core/sync/refresh/group_retry_backoff.h"

#include <algorithm>

namespace quellory {

Duration GroupRetryBackoff::delayAfter(int attempts)
{
    const int doublings = std::clamp(attempts, 0, 10);
    const Duration delay = firstDelay * (1 << doublings);
    return std::min(delay, maxDelay);
}

std::set<InvalidationGroup> GroupRetryBackoff::takeDue(const std::set<InvalidationGroup> &candidates,
                                                       TimePoint now)
{
    std::erase_if(m_entries, [&](const auto &entry) { return !candidates.contains(entry.first); });
    std::set<InvalidationGroup> due;
    for (InvalidationGroup group : candidates) {
        const auto found = m_entries.find(group);
        if (found != m_entries.end() && found->second.nextRetry > now)
            continue;
        const int attempts = found == m_entries.end() ? 0 : found->second.attempts;
        m_entries[group] = Entry{now + delayAfter(attempts), attempts + 1};
        due.insert(group);
    }
    return due;
}

} // namespace quellory
