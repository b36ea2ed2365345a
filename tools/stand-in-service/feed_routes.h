#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class ChangeLog;
class EntityStore;

// The account-wide change feed:
//   GET /sync/cursor → {"cursor", "prune_horizon"}: where a new reader starts
//   GET /sync/changes?since=&limit=&horizon=&include=rows
//       → {"changes": {collection: {"upserts", "deletes"[, "rows"]}}, "next_cursor", "has_more",
//          "held_back", "prune_horizon"} or {"resync": true, "prune_horizon"}
// Within a page each row appears once, under its latest change. "rows" holds the current copies of the
// upserted rows that still exist: a row deleted after the page's position is named but has no copy.
class FeedRoutes final : public EndpointFamily {
public:
    FeedRoutes(ChangeLog &log, EntityStore &entities, AccountStore &accounts)
        : m_log(log), m_entities(entities), m_accounts(accounts)
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse changes(const ServiceRequest &request) const;
    ServiceResponse cursor(const ServiceRequest &request) const;

    ChangeLog &m_log;
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
