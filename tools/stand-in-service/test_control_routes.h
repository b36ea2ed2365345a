#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class ChangeLog;
class EntityStore;
class RateLimitControl;

// Hooks for integration tests (the service listens on 127.0.0.1 only; every request carries the
// run's secret, StandInService::kControlSecretHeader, or is refused with 403):
//   POST   /test-control/rate-limit {"scope", "retry_after", "count", "method", "path"} → 204, arms 429s
//   DELETE /test-control/rate-limit → 204, disarms them
//   POST   /test-control/prune-deleted/:kind (signed in) → 204, drops the user's tombstones of the kind
//   POST   /test-control/conflict {"code", "retry_after", "count", "method", "path"} → 204, arms 409s
//   POST   /test-control/feed-hold → 204, later changes are held back from the feed; DELETE releases them
//   POST   /test-control/prune-changes {"up_to"?} (signed in) → 204, prunes the user's change feed
//   PUT    /test-control/version-guard {"required": bool} → 204, whether writes must carry a version
class TestControlRoutes final : public EndpointFamily {
public:
    TestControlRoutes(RateLimitControl &rateLimits, EntityStore &entities, ChangeLog &changeLog,
                      AccountStore &accounts)
        : m_rateLimits(rateLimits), m_entities(entities), m_changeLog(changeLog), m_accounts(accounts)
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    RateLimitControl &m_rateLimits;
    EntityStore &m_entities;
    ChangeLog &m_changeLog;
    AccountStore &m_accounts;
};

} // namespace quellory
