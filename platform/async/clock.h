#pragma once

#include <chrono>

namespace quellory {

using Duration = std::chrono::microseconds;
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;

// Wall-clock time. Code never reads the system clock directly: it takes a Clock, so tests can
// drive time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override;
    static SystemClock &instance();
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = defaultStart()) : m_now(start) {}
    TimePoint now() const override { return m_now; }
    void set(TimePoint t) { m_now = t; }
    void advance(Duration d) { m_now += d; }
    // 2024-01-01T00:00:00Z: a fixed, readable start for tests.
    static TimePoint defaultStart();

private:
    TimePoint m_now;
};

} // namespace quellory
