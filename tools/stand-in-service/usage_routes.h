#pragma once

#include "tools/stand-in-service/stand_in_service.h"
#include "tools/stand-in-service/usage_record.h"

namespace quellory {

class AccountStore;

// Usage of the signed-in user, kept in memory only:
//   POST /analytics/events {"events": [{"event_type", "entity_type", "entity_id", "metadata",
//        "client_timestamp"}, ...]} → 202; at most 100 events an upload
//   POST /graph/clicks/batch {"clicks": [{"link_id"}, ...]} → 202; at most 50 clicks an upload
//   GET  /test-control/usage → {"events": [...], "clicks": [...]}, everything received so far
// A malformed upload is refused with 422 and kept nowhere. Faults for these paths are armed like any
// other (POST /test-control/fault).
class UsageRoutes final : public EndpointFamily {
public:
    static constexpr int kMostEvents = 100;
    static constexpr int kMostClicks = 50;

    UsageRoutes(AccountStore &accounts, UsageRecord &record) : m_accounts(accounts), m_record(record) {}
    void registerRoutes(ServiceRouter &router) override;

private:
    AccountStore &m_accounts;
    UsageRecord &m_record;
};

} // namespace quellory
