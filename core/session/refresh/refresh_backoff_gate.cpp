#include "core/session/refresh/refresh_backoff_gate.h"

#include <algorithm>

namespace quellory {

void RefreshBackoffGate::failure(TimePoint now, std::optional<Duration> hint)
{
    Duration next = kFirstBackoff;
    if (hint && *hint > Duration::zero())
        next = *hint;
    else if (m_backoff)
        next = *m_backoff * 2;
    m_backoff = std::min(next, kMaxBackoff);
    m_until = now + *m_backoff;
}

void RefreshBackoffGate::reset()
{
    m_until.reset();
    m_backoff.reset();
}

} // namespace quellory
