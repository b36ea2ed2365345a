#include "platform/async/clock.h"

namespace quellory {

TimePoint SystemClock::now() const
{
    return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

SystemClock &SystemClock::instance()
{
    static SystemClock clock;
    return clock;
}

TimePoint ManualClock::defaultStart()
{
    return TimePoint(std::chrono::seconds(1704067200));
}

} // namespace quellory
