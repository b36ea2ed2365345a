#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;
class RateLimitControl;

// Hooks for integration tests (the service listens on 127.0.0.1 only):
//   POST   /test-control/rate-limit {"scope", "retry_after", "count", "method", "path"} → 204, arms 429s
//   DELETE /test-control/rate-limit → 204, disarms them
//   POST   /test-control/prune-deleted/:kind (signed in) → 204, drops the user's tombstones of the kind
class TestControlRoutes final : public EndpointFamily {
public:
    TestControlRoutes(RateLimitControl &rateLimits, EntityStore &entities, AccountStore &accounts)
        : m_rateLimits(rateLimits), m_entities(entities), m_accounts(accounts)
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    RateLimitControl &m_rateLimits;
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
