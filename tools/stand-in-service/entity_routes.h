#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The rows of one kind for the signed-in user, under "/<kind>" (for example "/tasks"):
//   GET    /<kind>?limit=&cursor=&archived=   → {"items", "next_cursor"} in creation order
//   POST   /<kind>                            → 201 and the stored row
//   GET, PUT, PATCH, DELETE /<kind>/:id       (writes may carry "expected_version", see EntityStore)
//   GET    /sync/collections/<kind>?since=&limit=&bootstrap=&horizon=
//          → {"next_cursor", "has_more", "prune_horizon", "entries"} or {"resync": true}
class EntityRoutes final : public EndpointFamily {
public:
    EntityRoutes(QString kind, EntityStore &entities, AccountStore &accounts)
        : m_kind(std::move(kind)), m_entities(entities), m_accounts(accounts)
    {
    }
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse list(const ServiceRequest &request) const;
    ServiceResponse changes(const ServiceRequest &request) const;

    QString m_kind;
    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
