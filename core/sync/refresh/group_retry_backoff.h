#pragma once

// Spacing of retries of provider groups whose lists keep failing: at once, then after 1, 2, 4, 8
// and 16 minutes, then every 30 minutes, each time only when a sync cycle happens to run.

#include "core/store/invalidation_groups.h"
#include "platform/async/clock.h"

#include <map>
#include <set>

namespace quellory {

class GroupRetryBackoff {
public:
    static constexpr Duration firstDelay = std::chrono::seconds(60);
    static constexpr Duration maxDelay = std::chrono::seconds(1800);

    // The candidates due now; each due group's next retry moves out. Groups that are no longer
    // candidates (recovered, or refetched for a change anyway) start afresh next time.
    std::set<InvalidationGroup> takeDue(const std::set<InvalidationGroup> &candidates, TimePoint now);
    // Every group is due again (the service became reachable, or syncing stopped).
    void clear() { m_entries.clear(); }

    // The wait after `attempts` retries so far.
    static Duration delayAfter(int attempts);

private:
    struct Entry {
        TimePoint nextRetry;
        int attempts = 0;
    };
    std::map<InvalidationGroup, Entry> m_entries;
};

} // namespace quellory
