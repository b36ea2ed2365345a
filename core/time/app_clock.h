#pragma once

#include "core/time/date_time.h"
#include "platform/async/clock.h"

#include <chrono>
#include <functional>

namespace quellory {

// The application's clock: where "now" and "today" come from. The current clock is the default
// (system) clock unless a scope installs another (tests, previews). Process-wide.
class AppClock {
public:
    // A monotonic reading: time elapsed since some fixed start.
    using Stopwatch = std::function<Duration()>;
    static constexpr Duration kTodayRefreshInterval = std::chrono::milliseconds(500);

    static const Clock &clock();
    static bool usesDefaultClock();
    // The current clock's time as a local value.
    static DateTime now();
    // Today's date as a local midnight. With the default clock the value is cached and computed again
    // only when more than 0.5 s of stopwatch time passed since the last computation, so frequent reads
    // stay cheap and a new day shows within 0.5 s; with another clock it is computed at every call.
    static DateTime today();

    // Installs `clock` as the current clock while it lives; nested overrides restore in turn.
    class Override {
    public:
        explicit Override(const Clock &clock);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        const Clock *m_previous;
    };

    // Tests: stand-ins for the system clock and for the monotonic stopwatch (nullptr / empty restore
    // the real ones). Each drops the cached day.
    static void setDefaultClockForTesting(const Clock *clock);
    static void setStopwatchForTesting(Stopwatch stopwatch);
};

// Midnight (local) of the clock's current local day.
DateTime todayFromClock(const Clock &clock);

} // namespace quellory
