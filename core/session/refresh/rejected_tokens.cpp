#include "core/session/refresh/rejected_tokens.h"

namespace quellory {

bool RejectedTokens::isRecent(const QString &token, TimePoint now) const
{
    const auto found = m_rejectedAt.find(token);
    return found != m_rejectedAt.end() && now - found->second < kMemory;
}

} // namespace quellory
