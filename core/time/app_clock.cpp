#include "core/time/app_clock.h"

#include <mutex>
#include <optional>

namespace quellory {

namespace {

struct AppClockState {
    std::mutex mutex;
    const Clock *defaultClock = &SystemClock::instance();
    const Clock *override = nullptr;
    AppClock::Stopwatch stopwatch;
    std::optional<DateTime> cachedToday;
    Duration cachedAt{0};
};

AppClockState &state()
{
    static AppClockState s;
    return s;
}

// Starts on first use, like a stopwatch started by the first read of the cache.
Duration systemStopwatch()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
}

} // namespace

DateTime todayFromClock(const Clock &clock)
{
    return DateTime::now(clock).startOfDay();
}

const Clock &AppClock::clock()
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    return s.override ? *s.override : *s.defaultClock;
}

bool AppClock::usesDefaultClock()
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    return s.override == nullptr;
}

DateTime AppClock::now()
{
    return DateTime::now(clock());
}

DateTime AppClock::today()
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    if (s.override)
        return todayFromClock(*s.override);
    const Duration reading = s.stopwatch ? s.stopwatch() : systemStopwatch();
    if (!s.cachedToday || reading - s.cachedAt > kTodayRefreshInterval) {
        s.cachedToday = todayFromClock(*s.defaultClock);
        s.cachedAt = reading;
    }
    return *s.cachedToday;
}

AppClock::Override::Override(const Clock &clock)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    m_previous = s.override;
    s.override = &clock;
}

AppClock::Override::~Override()
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    s.override = m_previous;
}

void AppClock::setDefaultClockForTesting(const Clock *clock)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    s.defaultClock = clock ? clock : &SystemClock::instance();
    s.cachedToday.reset();
}

void AppClock::setStopwatchForTesting(Stopwatch stopwatch)
{
    auto &s = state();
    std::lock_guard lock(s.mutex);
    s.stopwatch = std::move(stopwatch);
    s.cachedToday.reset();
}

} // namespace quellory
