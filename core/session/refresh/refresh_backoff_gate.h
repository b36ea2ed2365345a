#pragma once

#include "platform/async/clock.h"

#include <optional>

namespace quellory {

// Keeps the coordinator from hammering a struggling service: after a failure no exchange is tried
// until the back-off has passed. Without a hint the wait doubles from 1 s up to 30 s.
class RefreshBackoffGate {
public:
    static constexpr Duration kFirstBackoff = std::chrono::seconds(1);
    static constexpr Duration kMaxBackoff = std::chrono::seconds(30);

    // A positive hint (the service's retry-after) is taken as the back-off, still capped.
    void failure(TimePoint now, std::optional<Duration> hint = std::nullopt);
    void reset();
    bool isClosed(TimePoint now) const { return m_until && now < *m_until; }

    std::optional<TimePoint> until() const { return m_until; }
    std::optional<Duration> backoff() const { return m_backoff; }

private:
    std::optional<TimePoint> m_until;
    std::optional<Duration> m_backoff;
};

} // namespace quellory
