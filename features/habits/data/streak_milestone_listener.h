#pragma once

// Announces every streak milestone a check-in reaches, on whichever page the user is: 1.5 s after
// the milestone is posted, a haptic pulse, the streak sound (while completion sounds are on) and the
// success toast "7-day streak on Read, keep it going"; then the milestone is cleared.

#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "platform/providers/providers.h"

#include <optional>
#include <vector>

namespace quellory {

struct StreakMilestoneEvent;

class StreakMilestoneListener {
public:
    explicit StreakMilestoneListener(ProviderContainer &container);
    ~StreakMilestoneListener();
    StreakMilestoneListener(const StreakMilestoneListener &) = delete;
    StreakMilestoneListener &operator=(const StreakMilestoneListener &) = delete;

private:
    void announce(const StreakMilestoneEvent &event);

    ProviderContainer &m_container;
    std::optional<ProviderSubscription<std::optional<StreakMilestoneEvent>>> m_watch;
    // One wait per milestone: a second one inside 1.5 s waits on its own.
    std::vector<Timer> m_waits;
    AliveFlag m_alive;
};

} // namespace quellory
