#pragma once

#include "tools/stand-in-service/stand_in_service.h"

namespace quellory {

class AccountStore;
class EntityStore;

// The other names of a person or an organisation, stored as rows of kind "aliases":
//   GET /aliases/:kind/:id → [{"id", "entity_type", "entity_id", "alias", "source"}] in creation order
//   POST /aliases/:kind/:id {"alias"} → the new alias (source "user"), 201; 422 for a blank alias
//   DELETE /aliases/:kind/:id/:aliasId → 204; 403 for one the service derived; 404 when unknown
//   POST /test-control/aliases/:kind/:id {"alias", "source"} → a seeded alias ("derived" by default),
//     as the service would find one in the user's notes
class AliasRoutes final : public EndpointFamily {
public:
    AliasRoutes(EntityStore &entities, AccountStore &accounts);
    void registerRoutes(ServiceRouter &router) override;

private:
    ServiceResponse add(const ServiceRequest &request, const QString &defaultSource) const;
    ServiceResponse remove(const ServiceRequest &request) const;

    EntityStore &m_entities;
    AccountStore &m_accounts;
};

} // namespace quellory
