#pragma once

#include "platform/async/clock.h"

#include <QString>

#include <map>

namespace quellory {

// Refresh tokens the service refused, so a dead token is not presented again for a while (tokens
// rotate on every exchange, so a refused one almost never comes back to life).
class RejectedTokens {
public:
    static constexpr Duration kMemory = std::chrono::seconds(300);

    void remember(const QString &token, TimePoint now) { m_rejectedAt[token] = now; }
    // Rejected less than kMemory before `now`.
    bool isRecent(const QString &token, TimePoint now) const;
    void clear() { m_rejectedAt.clear(); }

private:
    std::map<QString, TimePoint> m_rejectedAt;
};

} // namespace quellory
